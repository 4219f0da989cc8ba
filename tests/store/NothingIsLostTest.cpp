#include "base/Files.h"
#include "base/Paths.h"
#include "kit/Child.h"
#include "kit/TestFiles.h"
#include "kit/UnreliableProcesses.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"

#include <QDirIterator>
#include <QRandomGenerator>

#include <list>

#include <sys/stat.h>

// Each seed builds a workspace, reviews a plan, changes things behind the reviewer's back, and cleans.
// TESSARUNE_SEEDS says how many seeds there are.

namespace {

using testing::IsEmpty;
using testing::IsSubsetOf;
using Stage = AppState::SmartScanStage;

class WatchedProcesses : public UnreliableProcesses
{
public:
    using UnreliableProcesses::UnreliableProcesses;

    SignalOutcome signal(const ProcessIdentity &process, Signal signal) override
    {
        signalled.with([&](QSet<int> &pids) { pids << process.pid; });
        return UnreliableProcesses::signal(process, signal);
    }

    Locked<QSet<int>> signalled;
};

struct KnownFile {
    QString path;
    size_t contents = 0;
};

/// Every file below the folder, by its inode, which a move keeps. Git's own folders are judged by their commits.
QHash<quint64, KnownFile> filesBelow(const QString &folder)
{
    QHash<quint64, KnownFile> files;
    for (QDirIterator entry(folder, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
         entry.hasNext();) {
        const QString path = entry.next();
        struct stat status;
        if (!path.contains(u"/.git/") && lstat(qPrintable(path), &status) == 0)
            files.insert(status.st_ino, {path, qHash(readFile(path).value_or(""))});
    }
    return files;
}

QStringList reachableCommits(const Checkout &repository)
{
    // A reflog holds what a detached HEAD left behind, and only the record of its worktree holds that reflog.
    return repository.git({u"rev-list"_s, u"--all"_s, u"--reflog"_s}).split(u'\n');
}

void swapForLink(const QString &path)
{
    ASSERT_TRUE(QDir().rename(path, path + u"-real"_s) && QFile::link(path + u"-real"_s, path));
}

class NothingIsLost : public StoreFixture, public testing::WithParamInterface<int>
{
protected:
    using Deeds = QList<std::function<void()>>;

    NothingIsLost()
    {
        useRealScans();
        options.runtimeSettleDelay = 30ms;
        host.processes = processes;
        host.programs.candidates[Tool::git] = {script(u"git"_s,
                                                      "[ -e " + failingCommand.toUtf8() + " ] && case $* in *$(cat "
                                                          + failingCommand.toUtf8() + ")*) exit 128;; esac\n"
                                                          + "exec /usr/bin/git \"$@\"")};
        options.operations.scan = [scanner = SnapshotScanner(host), gate = fullScans](const AppSettings &settings) {
            const SnapshotScanResult found = scanner.scanResult(settings);
            gate.pass();
            return found;
        };
    }

    bool oneIn(int count) { return random.bounded(count) == 0; }
    void doOneOf(const Deeds &deeds) { deeds[random.bounded(deeds.size())](); }

    int startServer(const QString &folder, const QStringList &steps = {})
    {
        return servers.emplace_back(u"node"_s, folder, QStringList{u"listen"_s} + steps).pid();
    }

    void addBuildOutput(const Checkout &tree) const
    {
        tree.write(u"dist/CACHEDIR.TAG"_s, "Signature: 8a477f597d28d172789f06886806bc55");
        tree.write(u"dist/deep/site.js"_s, QByteArray(1'100'000, 'x'));
    }

    void addWorktree(const Repository &repository, const QString &branch)
    {
        const Checkout tree = oneIn(4) ? repository.pushedWorktree(branch) : repository.mergedWorktree(branch);
        if (oneIn(3))
            addBuildOutput(tree);
        const auto commitOnNoBranch = [&] {
            tree.git({u"checkout"_s, u"--detach"_s});
            tree.commit(u"detached.txt"_s, branch.toUtf8());
        };
        const auto vanish = [&] { QDir(tree.path).removeRecursively(); };
        if (oneIn(3))
            return;
        doOneOf({
            vanish,
            commitOnNoBranch,
            [&] { commitOnNoBranch(), vanish(); },
            [&] { commitOnNoBranch(), tree.git({u"checkout"_s, u"--quiet"_s, branch}); },
            [&] { tree.write(u"draft.txt"_s); },
            [&] { tree.write(u".env"_s); },
            [&] { tree.write(u"dist/deep/.tessarune-keep"_s), mustStay << tree.path; },
            [&] { tree.commit(u"unpushed.txt"_s); },
            [&] { tree.git({u"worktree"_s, u"lock"_s, tree.path}), mustStay << tree.path; },
            [&] { repository.worktree(branch + u"-inner"_s, tree.path + u"/ignored/inner"_s), mustStay << tree.path; },
            [&] { settings.diskProtectedPaths << tree.path, mustStay << tree.path; },
            [&] { serverFolders.insert(startServer(tree.path), tree.path); },
            [&] { serverFolders.insert(startServer(tree.path, {u"close-on-term"_s}), tree.path); },
        });
    }

    void build()
    {
        for (const QString &name : {u"shop"_s, u"blog"_s}) {
            const Repository repository = workspace.repository(name);
            repository.commit(u".gitignore"_s, "dist\nignored\n.env\n");
            if (oneIn(2))
                addBuildOutput(repository);
            if (oneIn(3))
                repository.git({u"config"_s, u"status.showUntrackedFiles"_s, u"no"_s});
            for (int count = random.bounded(1, 5); count > 0; --count)
                addWorktree(repository, name + QString::number(count));
            repositories << repository;
        }
        startServer(Sandbox::home());
    }

    QList<MassActionItem> review()
    {
        state().settings.set(settings);
        state().startSmartScan();
        EXPECT_TRUE(waitUntil([&] { return state().smartScanStage() == Stage::results && !state().isDiskScanning(); }));
        const CleanupPlan plan = state().cleanupPlan();
        return filtered(plan.actionItems(state().smartScanSelection(plan)), [&](const auto &) { return !oneIn(8); });
    }

    Deeds changesTo(const MassActionKind &kind) const
    {
        const Checkout at{phaseKey(kind)};
        const auto newRepository = [at] { at.git({u"init"_s, u"ignored/library"_s}); };
        if (isAnyOf<MassAction::PruneRecord>(kind))
            return {[at] { at.write(u"back.txt"_s); }};
        if (isAnyOf<MassAction::TrashDiskItem>(kind)) {
            return {newRepository, [at] { at.write(u"deep/site.js"_s, QByteArray(1'100'000, 'y')); },
                    [at] { at.write(u"deep/mine.txt"_s); }, [at] { swapForLink(at.path); },
                    [at] { at.git({u"add"_s, u"--force"_s, u"CACHEDIR.TAG"_s}); }};
        }
        return {newRepository,
                [at] { at.commit(u"late.txt"_s); },
                [at] { at.git({u"checkout"_s, u"--detach"_s}), at.commit(u"late.txt"_s); },
                [at] { at.write(u"README.md"_s, "edited\n"); },
                [at] { at.write(u"new/.hidden"_s); },
                [at] { QFile::link(u"README.md"_s, at.path + u"/link"_s); },
                [at] { at.write(u"ignored/.tessarune-keep"_s); },
                [at] { at.git({u"worktree"_s, u"lock"_s, at.path}); },
                [at] { swapForLink(at.path); }};
    }

    /// Changes some targets now, and gives the changes to others that are to come after the run's own scan.
    Deeds meddle(const QList<MassActionItem> &items)
    {
        Deeds late;
        for (const MassActionItem &item : items) {
            if (isAnyOf<MassAction::StopRuntime>(item.kind) || oneIn(2))
                continue;
            mustStay << phaseKey(item.kind);
            const Deeds changes = changesTo(item.kind);
            if (!isAnyOf<MassAction::PruneRecord>(item.kind) && oneIn(6))
                startServer(phaseKey(item.kind));
            else if (oneIn(2))
                doOneOf(changes);
            else
                late << changes[random.bounded(changes.size())];
        }
        return late;
    }

    void breakGitSometimes()
    {
        static const QByteArrayList commands{"-C",       "status",       "rev-list", "merge-base",
                                             "ls-files", "check-ignore", "remove"};
        if (oneIn(8))
            writeFile(failingCommand, commands[random.bounded(commands.size())]);
    }

    /// Where a file may have gone: with a step's target into the Trash, or with a project into the archive.
    void expectAccountedFor(const KnownFile &before, const KnownFile &after, const QList<MassActionItem> &items) const
    {
        ASSERT_FALSE(after.path.isEmpty()) << before.path << " is gone";
        EXPECT_EQ(after.contents, before.contents) << before.path;
        if (after.path == before.path || isAtOrUnder(after.path, workspace.root + u"/_archived"_s))
            return;
        EXPECT_TRUE(isAtOrUnder(after.path, host.places.data + u"/Trash/files"_s)) << after.path;
        EXPECT_TRUE(std::ranges::any_of(items,
                                        [&](const MassActionItem &item) {
                                            return isAnyOf<MassAction::RemoveWorktree, MassAction::TrashDiskItem>(
                                                       item.kind)
                                                && isAtOrUnder(before.path, phaseKey(item.kind));
                                        }))
            << before.path << " was not in the plan";
    }

    QRandomGenerator random{quint32(GetParam())};
    const Workspace workspace;
    AppSettings settings = workspace.settings();
    const QString failingCommand = Sandbox::root() + u"/failing-git-command"_s;
    const std::shared_ptr<WatchedProcesses> processes = std::make_shared<WatchedProcesses>(host.processes);
    QList<Repository> repositories;
    std::list<Child> servers;
    /// The servers that were there at the review.
    QHash<int, QString> serverFolders;
    QStringList mustStay;
};

TEST_P(NothingIsLost, WhateverHappensBetweenReviewAndClean)
{
    REQUIRE_OWN_PROCESSES();
    build();
    QList<MassActionItem> items = review();
    const Deeds lateChanges = meddle(items);
    // Archiving takes a project as it is, so only one with nothing that must stay is archived.
    const QString blog = repositories.last().path;
    if (oneIn(2) && mustStay.filter(blog).isEmpty())
        items << MassActionItem::single(MassAction::ArchiveProject{blog + u"/.git"_s, blog}, u"blog"_s);
    breakGitSometimes();

    fullScans.close();
    const int scansSoFar = fullScans.arrivals();
    const bool hasStarted = state().startMassCleanup(items);
    ASSERT_TRUE(!hasStarted || waitUntil([&] { return fullScans.arrivals() > scansSoFar; }));
    for (const auto &change : lateChanges)
        change();
    breakGitSometimes();
    const auto files = filesBelow(workspace.root);
    const auto commits = mapped(repositories, reachableCommits);
    fullScans.open();
    ASSERT_TRUE(settle());

    const auto filesNow = filesBelow(Sandbox::home());
    for (const auto &[inode, file] : files.asKeyValueRange())
        expectAccountedFor(file, filesNow.value(inode), items);
    EXPECT_THAT(filtered(mustStay, std::not_fn(entryExists)), IsEmpty());
    for (qsizetype index = 0; index < repositories.size(); ++index) {
        Checkout repository = repositories[index];
        if (!repository.exists())
            repository.path = workspace.root + u"/_archived/"_s + lastPathComponent(repository.path);
        EXPECT_THAT(commits[index], IsSubsetOf(reachableCommits(repository)));
    }
    for (const int pid : processes->signalled.value()) {
        EXPECT_TRUE(std::ranges::any_of(items,
                                        [&](const MassActionItem &item) {
                                            return isAnyOf<MassAction::StopRuntime>(item.kind)
                                                && phaseKey(item.kind) == serverFolders.value(pid);
                                        }))
            << pid << " was not in the plan";
    }

    const auto statuses = state().massCleanupRun().value_or(MassCleanupRun()).statuses;
    RecordProperty("done", int(std::ranges::count_if(statuses, &MassActionStatus::isSuccess)));
    RecordProperty("refused", int(std::ranges::count_if(statuses, &MassActionStatus::isFailure)));
}

constexpr int usualSeedCount = 6;

INSTANTIATE_TEST_SUITE_P(Seed, NothingIsLost,
                         testing::Range(0, std::max(usualSeedCount, qEnvironmentVariableIntValue("TESSARUNE_SEEDS"))));

} // namespace
