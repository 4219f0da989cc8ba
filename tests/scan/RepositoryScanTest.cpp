#include "scan/RepositoryScan.h"

#include "base/FileDescriptor.h"
#include "base/Paths.h"
#include "base/Shell.h"
#include "kit/TestFiles.h"
#include "kit/WithoutPrivileges.h"
#include "kit/Workspace.h"
#include "model/WorkspaceRow.h"
#include "platform/Host.h"
#include "scan/RemoteFetcher.h"

#include <QDir>

#include <climits>

#include <fcntl.h>
#include <sys/stat.h>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Writes a file below folders that are together longer than any path the system takes, and gives the first folder.
QString writeBeyondTheLongestPath(const QString &folder)
{
    const QString top = folder + u"/deep"_s;
    const std::string name(200, 'd');
    FileDescriptor level(::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Git counts from the top of the checkout.
    for (int depth = 0; depth * int(name.size()) <= PATH_MAX + int(name.size()); ++depth) {
        const char *next = depth == 0 ? "deep" : name.c_str();
        EXPECT_EQ(::mkdirat(level.get(), next, 0777), 0);
        level = FileDescriptor(::openat(level.get(), next, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    }
    const FileDescriptor file(::openat(level.get(), "notes.txt", O_WRONLY | O_CREAT | O_CLOEXEC, 0666));
    EXPECT_TRUE(file);
    return top;
}

class RepositoryScan : public testing::Test
{
protected:
    QList<ProjectSnapshot> scan() const { return scanRepositories(programs, settings, timeout, nullptr); }
    QStringList projectNames() const { return mapped(scan(), &ProjectSnapshot::name); }

    WorkspaceRow row(const Checkout &checkout) const
    {
        const auto rows = workspaceRows({scan()}, settings, QDateTime::currentDateTimeUtc());
        const WorkspaceRow *found = findBy(rows, &WorkspaceRow::id, checkout.path);
        EXPECT_TRUE(found) << checkout.path << " was not found";
        return found ? *found : WorkspaceRow{.worktree = WorktreeSnapshot()};
    }

    WorktreeSnapshot facts(const Checkout &checkout) const
    {
        return row(checkout).worktree.value_or(WorktreeSnapshot());
    }

    /// The texts of the checks that stand in the way of a cleanup.
    QStringList objections(const Checkout &checkout) const
    {
        const auto fails = [](const CleanupCheck &check) { return check.ok != true; };
        return mapped(filtered(row(checkout).cleanup().checks, fails), &CleanupCheck::text);
    }

    Workspace workspace;
    AppSettings settings = workspace.settings();
    Programs programs = linuxHost().programs;
    std::chrono::milliseconds timeout = 120s;
    Repository shop = workspace.repository(u"shop"_s);
};

TEST_F(RepositoryScan, OffersOnlyWorkThatIsMergedPushedAndClean)
{
    const auto merged = shop.mergedWorktree(u"merged"_s);
    const auto furnished = shop.mergedWorktree(u"furnished"_s);
    const auto dirty = shop.mergedWorktree(u"dirty"_s);
    const auto unmerged = shop.pushedWorktree(u"unmerged"_s);
    const auto unpushed = shop.pushedWorktree(u"unpushed"_s);
    furnished.write(u"node_modules/left-pad/index.js"_s);
    dirty.write(u"README.md"_s, "changed\n");
    dirty.write(u"dist/app.js"_s);
    unpushed.commit(u"one.txt"_s);
    unpushed.commit(u"two.txt"_s);

    EXPECT_TRUE(row(merged).cleanup().canClean);
    EXPECT_EQ(row(merged).gitStatusLine(), u"merged into origin/main · idle 3d"_s);
    EXPECT_EQ(facts(merged).head, merged.head());
    EXPECT_EQ(facts(merged).headSubject, u"Write merged.txt"_s);
    EXPECT_TRUE(row(furnished).cleanup().canClean);
    EXPECT_THAT(objections(dirty), ElementsAre(u"1 uncommitted change"_s, Says("Git activity in the last")));
    EXPECT_EQ(facts(dirty).modifiedFileCount, 1);
    EXPECT_EQ(facts(dirty).untrackedFileCount, 1);
    EXPECT_THAT(objections(unmerged), ElementsAre(u"Branch is not merged"_s));
    EXPECT_THAT(objections(unpushed), ElementsAre(u"Branch is not merged"_s, u"2 unpushed commits"_s));
    EXPECT_THAT(objections(shop), ElementsAre(u"This is the main checkout"_s, u"Branch is not merged"_s));
}

TEST_F(RepositoryScan, CountsAsGitDoesAcrossMergesAndUnrelatedHistories)
{
    const auto early = shop.pushedWorktree(u"early"_s);
    const auto continued = shop.mergedWorktree(u"continued"_s);
    const auto squashed = shop.pushedWorktree(u"squashed"_s);
    shop.git({u"merge"_s, u"--squash"_s, u"squashed"_s});
    shop.commit(u"more.txt"_s);
    shop.mergedWorktree(u"late"_s);
    continued.commit(u"again.txt"_s);
    early.git({u"merge"_s, u"--no-edit"_s, u"continued"_s});

    const auto expectAgreement = [&] {
        for (const WorktreeSnapshot &tree : scan().value(0).worktrees) {
            const auto count = [&](const QString &without) {
                return shop.git(QStringList{u"rev-list"_s, u"--count"_s} + without.arg(tree.head).split(u' ')).toInt();
            };
            EXPECT_EQ(tree.behindCommitCount, count(u"origin/main ^%1"_s)) << tree.branch;
            EXPECT_EQ(tree.unpushedCommitCount, count(u"%1 --not --remotes"_s)) << tree.branch;
            EXPECT_EQ(tree.mergedInto.has_value(), tree.branch == u"late") << tree.branch;
        }
    };
    expectAgreement();
    squashed.git({u"checkout"_s, u"--orphan"_s, u"pages"_s});
    squashed.commit(u"index.html"_s);
    expectAgreement();
}

TEST_F(RepositoryScan, WorkThatHasJustBegunIsNotFinished)
{
    const auto forgotten = shop.worktree(u"forgotten"_s);
    shop.age = 0s;
    const auto begun = shop.worktree(u"begun"_s);
    const auto justMerged = shop.mergedWorktree(u"just-merged"_s);
    shop.git({u"-c"_s, u"core.logAllRefUpdates=false"_s, u"worktree"_s, u"add"_s, u"../unlogged"_s, u"forgotten~0"_s});

    EXPECT_TRUE(row(forgotten).cleanup().canClean);
    EXPECT_EQ(facts(begun).mergedInto, std::nullopt);
    EXPECT_EQ(facts({workspace.root + u"/unlogged"_s}).mergedInto, std::nullopt);
    EXPECT_THAT(objections(justMerged), ElementsAre(u"Git activity in the last 24 hours"_s));
}

TEST_F(RepositoryScan, FollowsOriginsDefaultBranchAndNeverCallsThatBranchMerged)
{
    const auto trunk = shop.pushedWorktree(u"release/trunk"_s);
    const auto old = shop.worktree(u"old"_s);
    shop.git({u"remote"_s, u"set-head"_s, u"origin"_s, u"release/trunk"_s});
    EXPECT_EQ(facts(old).mergedInto, u"origin/release/trunk"_s);
    EXPECT_EQ(facts(trunk).mergedInto, std::nullopt);

    shop.git({u"remote"_s, u"set-head"_s, u"origin"_s, u"--delete"_s});
    shop.git({u"push"_s, u"origin"_s, u"main:master"_s});
    EXPECT_EQ(facts(old).mergedInto, u"origin/main"_s);
    shop.git({u"update-ref"_s, u"-d"_s, u"refs/remotes/origin/main"_s});
    EXPECT_EQ(facts(old).mergedInto, u"origin/master"_s);
}

TEST_F(RepositoryScan, WithoutARemoteEveryCommitIsUnpushed)
{
    const auto tree = shop.mergedWorktree(u"feature"_s);
    shop.git({u"remote"_s, u"remove"_s, u"origin"_s});
    shop.git({u"init"_s, u"../empty"_s});

    EXPECT_THAT(objections(tree), ElementsAre(Says("Could not tell whether"), u"2 unpushed commits"_s));
    EXPECT_TRUE(facts({workspace.root + u"/empty"_s}).hasKnownGitState());
}

TEST_F(RepositoryScan, KnowsDetachedLockedPrunableAndNestedWorktrees)
{
    const auto detached = shop.mergedWorktree(u"detached"_s, Sandbox::home() + u"/outside\nthe root"_s);
    const auto locked = shop.mergedWorktree(u"locked"_s);
    const auto gone = shop.mergedWorktree(u"gone"_s);
    const auto outer = shop.mergedWorktree(u"outer"_s);
    const auto inner = shop.mergedWorktree(u"inner"_s, outer.path + u"/build/inner"_s);
    detached.git({u"checkout"_s, u"--detach"_s});
    shop.git({u"worktree"_s, u"lock"_s, locked.path});
    QDir(gone.path).removeRecursively();

    EXPECT_EQ(facts(detached).branch, u"detached@"_s + detached.head().left(7));
    EXPECT_THAT(objections(detached), IsEmpty());
    EXPECT_THAT(objections(locked), ElementsAre(Says("locked")));
    EXPECT_THAT(objections(outer), ElementsAre(Says("inside it")));
    EXPECT_THAT(objections(inner), IsEmpty());
    EXPECT_TRUE(row(gone).cleanup().canPrune);
    EXPECT_FALSE(row(gone).cleanup().canClean);

    QDir(locked.path).removeRecursively();
    EXPECT_FALSE(row(locked).cleanup().canPrune);
}

TEST_F(RepositoryScan, FindsEachRepositoryOnceAndOnlyWhereItShouldLook)
{
    shop.worktree(u"feature"_s);
    for (const char *folder :
         {"Work/app10", "Work/app2", "Work/a/b/c/deep", "Work/a/b/c/d/too-deep", "Work/shop/nested",
          "Work/_archived/old", "Work/.hidden/secret", "Work/node_modules/package", "linked"})
        shop.git({u"init"_s, Sandbox::home() + u'/' + QString::fromUtf8(folder)});
    QFile::link(Sandbox::home() + u"/linked"_s, workspace.root + u"/link"_s);
    QFile::link(workspace.root, Sandbox::home() + u"/alias"_s);
    QDir().mkpath(workspace.root + u"/no-repository/.git"_s);
    settings.projectRoots = {Sandbox::home() + u"/alias"_s, shop.path, u"home/linked"_s, u"/no/such/root"_s};

    EXPECT_THAT(projectNames(), ElementsAre(u"app2"_s, u"app10"_s, u"deep"_s, u"nested"_s, u"shop"_s));
    EXPECT_EQ(row(shop).project.repositoryIdentifier, shop.path + u"/.git"_s);
}

TEST_F(RepositoryScan, ASubmoduleIsNoProject)
{
    const QString remote = shop.git({u"remote"_s, u"get-url"_s, u"origin"_s});
    shop.git({u"clone"_s, remote, u"cloned-first"_s});
    for (const QString &path : {u"cloned-first"_s, u"libraries/added"_s})
        shop.git({u"-c"_s, u"protocol.file.allow=always"_s, u"submodule"_s, u"add"_s, remote, path});

    EXPECT_THAT(projectNames(), ElementsAre(u"shop"_s));
}

TEST_F(RepositoryScan, ReadsRepositoriesWhoseGitFolderLiesElsewhere)
{
    const Checkout bare{workspace.root + u"/bare.git"_s};
    const Checkout apart{workspace.root + u"/apart"_s};
    shop.git({u"clone"_s, u"--bare"_s, shop.path, bare.path});
    bare.git({u"worktree"_s, u"add"_s, u"../only-tree"_s});
    shop.git({u"clone"_s, u"--separate-git-dir"_s, Sandbox::home() + u"/apart.git"_s, shop.path, apart.path});

    const WorkspaceRow tree = row({workspace.root + u"/only-tree"_s});
    ASSERT_EQ(tree.project.worktrees.size(), 1);
    EXPECT_FALSE(tree.project.worktrees.first().isMainCheckout);
    EXPECT_EQ(tree.project.worktrees.first().isDirty, false);
    EXPECT_TRUE(facts(apart).isMainCheckout);
    EXPECT_EQ(facts(apart).isDirty, false);
}

TEST_F(RepositoryScan, AFolderReusedByAnotherRepositoryIsNotJudgedByTheOldRecord)
{
    const auto tree = shop.mergedWorktree(u"feature"_s);
    QDir(tree.path).removeRecursively();
    shop.git({u"clone"_s, shop.path, tree.path});

    EXPECT_EQ(row(shop).project.worktrees.size(), 1);
    EXPECT_TRUE(facts(tree).isMainCheckout);
    settings.projectRoots = {shop.path};
    EXPECT_FALSE(facts(tree).hasKnownGitState());
}

TEST_F(RepositoryScan, ADamagedRepositoryIsNotMistakenForTheOneAroundIt)
{
    const auto inner = workspace.repository(u"shop/inner"_s);
    inner.write(u".git/HEAD"_s, "damaged");

    EXPECT_EQ(row(inner).project.name, u"inner"_s);
    EXPECT_THAT(row(inner).gitStatusLine(), Says("could not be read"));
}

TEST_F(RepositoryScan, AGitThatMisbehavesLeavesFactsUnknown)
{
    const auto tree = shop.mergedWorktree(u"feature"_s);
    const auto expectUnknownWith = [&](const QString &git) {
        programs.candidates[Tool::git] = {git};
        const WorkspaceRow unread = row(tree);
        EXPECT_FALSE(unread.cleanup().canClean);
        EXPECT_FALSE(unread.isSettledMerged());
        EXPECT_EQ(unread.project.rootPath, shop.path);
    };

    for (const QByteArray command : {"worktree", "for-each-ref", "log", "status"}) {
        for (const QByteArray fault : {"exit 128", "printf 'what\\377\\0\\0'; exit"}) {
            SCOPED_TRACE((command + ": " + fault).toStdString());
            expectUnknownWith(script(
                u"git"_s, "case \"$*\" in *' " + command + " '*) " + fault + ";; esac\nexec /usr/bin/git \"$@\""));
        }
    }
    expectUnknownWith(u"/no/such/git"_s);
    timeout = 50ms;
    expectUnknownWith(script(u"git"_s, "exec sleep 600"));
    EXPECT_THAT(facts(tree).statusError, testing::Optional(Says("did not finish")));
}

TEST_F(RepositoryScan, WhatGitCouldNotReadLeavesTheCountsUnknown)
{
    const auto shut = shop.mergedWorktree(u"shut"_s);
    const auto ignoring = shop.mergedWorktree(u"ignoring"_s);
    const auto deep = shop.mergedWorktree(u"deep"_s);
    // Its name holds the words of Git's notice on line endings, which leaves nothing unread.
    shut.write(u"LF will be replaced by CRLF in notes/notes.txt"_s);
    ignoring.write(u".gitignore"_s, "*.log\n");
    const QByteArray unreadable[] = {QFile::encodeName(shut.path + u"/LF will be replaced by CRLF in notes"_s),
                                     QFile::encodeName(ignoring.path + u"/.gitignore"_s)};
    for (const QByteArray &path : unreadable)
        ASSERT_EQ(::chmod(path.constData(), 0), 0);
    const QString tooLong = writeBeyondTheLongestPath(deep.path);
    const auto cleanUp = qScopeGuard([&] {
        for (const QByteArray &path : unreadable)
            ::chmod(path.constData(), 0700);
        std::ignore = Shell::run(u"/bin/rm"_s, {u"-rf"_s, tooLong}, 60s);
    });

    const auto rows =
        asOrdinaryUser([&] { return workspaceRows({scan()}, settings, QDateTime::currentDateTimeUtc()); });
    for (const auto &[tree, warning] :
         {std::pair{shut, "could not open directory 'LF will be replaced by CRLF in notes/'"},
          {ignoring, "unable to access '.gitignore'"},
          {deep, "could not open directory 'deep/"}}) {
        SCOPED_TRACE(warning);
        const WorkspaceRow *unread = findBy(rows, &WorkspaceRow::id, tree.path);
        ASSERT_TRUE(unread);
        // Git printed no entry, or too few, and succeeded.
        EXPECT_THAT(unread->worktree->statusError, testing::Optional(Says(warning)));
        EXPECT_EQ(unread->worktree->isDirty, std::nullopt);
        EXPECT_EQ(unread->worktree->modifiedFileCount, std::nullopt);
        EXPECT_EQ(unread->worktree->untrackedFileCount, std::nullopt);
        EXPECT_EQ(unread->cleanup().checks.value(2).ok, std::nullopt);
        EXPECT_THAT(unread->gitStatusLine(), Says("Git state could not be read"));
    }
}

TEST_F(RepositoryScan, AFolderWhoseNameIsNotTextIsNeverTakenForAnother)
{
    const auto clean = shop.mergedWorktree(u"clean"_s, workspace.root + u"/wt-\ufffd"_s);
    const auto dirty = shop.movedWorktree(shop.mergedWorktree(u"dirty"_s), "wt-\xff");
    dirty.write(u"notes.txt"_s);
    ASSERT_TRUE(dirty.exists());
    ASSERT_NE(dirty.path, clean.path);

    ASSERT_EQ(scan().size(), 1);
    EXPECT_EQ(scan().first().worktrees.size(), 3);
    EXPECT_TRUE(row(clean).cleanup().canClean);
    EXPECT_EQ(facts(clean).isDirty, false);

    EXPECT_EQ(encodedPath(facts(dirty).path), QFile::encodeName(workspace.root) + "/wt-\xff");
    EXPECT_TRUE(facts(dirty).pathExists);
    EXPECT_FALSE(facts(dirty).hasKnownGitState());
    EXPECT_EQ(facts(dirty).statusError, unreadablePathReason());
    EXPECT_FALSE(row(dirty).cleanup().canClean);
    EXPECT_THAT(objections(dirty), Contains(Says("not valid UTF-8")));
}

TEST_F(RepositoryScan, ReadsTheWorktreeListOfAnOlderGit)
{
    const auto tree = shop.mergedWorktree(u"feature"_s);
    programs.candidates[Tool::git] = {script(u"git"_s, R"(case "$*" in *'list --porcelain -z')
        echo "error: unknown switch 'z'" >&2; exit 129;; esac; exec /usr/bin/git "$@")")};

    EXPECT_TRUE(row(tree).cleanup().canClean);
}

TEST_F(RepositoryScan, ChangesNoFileWhileFetchingIsOff)
{
    // The same contents with a new time are what makes Git want to rewrite its index.
    shop.mergedWorktree(u"feature"_s).write(u"README.md"_s);
    const auto everything = [&] {
        const QStringList arguments{workspace.root, Sandbox::root() + u"/remotes"_s, u"-printf"_s,
                                    u"%p %s %T@ %C@\n"_s};
        return Shell::outputOf(Shell::run(u"/usr/bin/find"_s, arguments, timeout));
    };
    const auto before = everything();
    ASSERT_TRUE(before);

    RemoteFetcher fetcher(0ms);
    settings.fetchesRemotesForMergeDetection = false;
    const auto first = scanRepositories(programs, settings, timeout, &fetcher);
    EXPECT_TRUE(fetcher.isIdle());
    EXPECT_EQ(everything(), before);
    EXPECT_EQ(scan(), first);
}

} // namespace
