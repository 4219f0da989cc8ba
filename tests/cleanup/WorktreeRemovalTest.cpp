#include "ExecutorFixture.h"
#include "Statuses.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "kit/Child.h"
#include "kit/LastMomentTrash.h"
#include "kit/TestFiles.h"
#include "kit/TrashCan.h"
#include "kit/UnreliableProcesses.h"
#include "kit/Volume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <fstream>
#include <list>

#include <sys/mount.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;

namespace {

/// The real processes, which make a change once, right before their table is read next, or once right after. Once the
/// folder has moved, that read comes after the last question of the second look to Git, and begins the full reading of
/// what every process uses.
class ProcessesThatChangeThings : public UnreliableProcesses
{
public:
    using UnreliableProcesses::UnreliableProcesses;

    std::function<void()> beforeTable;
    std::function<void()> afterTable;

    std::optional<QList<ProcessRecord>> processTable() override
    {
        if (const auto change = std::exchange(beforeTable, {}))
            change();
        auto table = UnreliableProcesses::processTable();
        if (const auto change = std::exchange(afterTable, {}))
            change();
        return table;
    }
};

class WorktreeRemoval : public ExecutorFixture
{
protected:
    MassAction::RemoveWorktree removal(const Checkout &tree) const { return {shopID, tree.path, tree.head()}; }
    MassAction::TrashWorktree trashing(const Checkout &tree) const { return {shopID, tree.path, tree.head(), true}; }
    MassAction::PruneRecord pruning(const Checkout &tree) const { return {shopID, tree.path}; }

    QString records() const { return shop.git({u"worktree"_s, u"list"_s}); }
    void ignore(const QByteArray &pattern) const { shop.write(u".git/info/exclude"_s, pattern + '\n'); }
    static void erase(const Checkout &tree) { ASSERT_TRUE(QDir(tree.path).removeRecursively()); }

    static void commitOnNoBranch(const Checkout &tree)
    {
        tree.git({u"checkout"_s, u"--detach"_s});
        tree.commit(u"experiment.txt"_s);
    }

    void expectKept(const Checkout &tree) const
    {
        EXPECT_TRUE(tree.exists());
        EXPECT_THAT(records(), Says(tree.path));
        EXPECT_THAT(trashedPaths(), IsEmpty());
    }
};

TEST_F(WorktreeRemoval, TrashesAFinishedWorktreeRestorablyAndKeepsItsBranch)
{
    const auto tree = shop.mergedWorktree(u"checkout"_s);
    const QString head = tree.head();
    const QString package = tree.write(u"node_modules/left-pad/index.js"_s, "pad");

    EXPECT_THAT(run(removal(tree), scan()),
                SucceedsWith("worktree moved to the Trash with 1 build cache folder. The branch stays on origin."));

    EXPECT_FALSE(tree.exists());
    EXPECT_THAT(records(), Not(Says(tree.path)));
    EXPECT_EQ(shop.git({u"rev-parse"_s, u"checkout"_s}), head);
    ASSERT_TRUE(restoreFromTrash(tree.path));
    EXPECT_EQ(readFile(package), "pad");
}

TEST_F(WorktreeRemoval, KeepsAFolderThatGainedWorkAfterReview)
{
    struct Change {
        const char *refusal;
        std::function<void(const Checkout &)> make;
    };
    const Change changes[]{
        {"Its commits or merge state changed", [](const Checkout &tree) { tree.commit(u"more.txt"_s); }},
        {"1 uncommitted file appeared", [](const Checkout &tree) { tree.write(u"README.md"_s, "edited"); }},
        {"1 uncommitted file appeared",
         [](const Checkout &tree) { std::ofstream(tree.path.toStdString() + "/caf\xe9.txt") << "x"; }},
        {"2 uncommitted files appeared",
         [](const Checkout &tree) {
             tree.git({u"config"_s, u"status.showUntrackedFiles"_s, u"no"_s});
             tree.write(u"notes.txt"_s);
             tree.write(u".env"_s);
         }},
        {"Git could not read its index",
         [](const Checkout &tree) {
             writeFile(tree.git({u"rev-parse"_s, u"--absolute-git-dir"_s}) + u"/index"_s, "damaged");
         }},
        {"Its commits or merge state changed",
         [](const Checkout &tree) { tree.git({u"update-ref"_s, u"refs/remotes/origin/main"_s, u"origin/main~1"_s}); }},
    };
    for (int number = 0; const Change &change : changes) {
        const auto tree = shop.mergedWorktree(u"work-%1"_s.arg(++number));
        const auto step = removal(tree);
        const auto reviewed = scan();
        change.make(tree);

        EXPECT_THAT(run(step, reviewed), FailsWith(change.refusal));
        expectKept(tree);
        // Qt could not take away the name that is no UTF-8.
        std::filesystem::remove_all(tree.path.toStdString());
    }
}

TEST_F(WorktreeRemoval, RefusesWhatTheFreshScanShowsToBeUnfinishedOrInUse)
{
    const auto unmerged = shop.pushedWorktree(u"unmerged"_s);
    const auto serving = shop.mergedWorktree(u"serving"_s);
    const auto chatting = shop.mergedWorktree(u"chatting"_s);
    const auto moved = shop.mergedWorktree(u"moved"_s);
    const Child server(u"node"_s, serving.path, {u"listen"_s});
    const Child chat(u"claude"_s, chatting.path);
    const auto fresh = scan();

    for (const auto &step :
         {removal(unmerged), removal(serving), removal(chatting), removal(shop), {shopID, moved.path, shop.head()}})
        EXPECT_THAT(run(step, fresh), FailsWith("It is no longer clean, pushed, merged and idle")) << step.path;
    for (const auto &step :
         {trashing(serving), trashing(chatting), trashing(shop), {shopID, moved.path, shop.head(), true}})
        EXPECT_THAT(run(step, fresh), FailsWith("The worktree changed since the scan")) << step.path;
    EXPECT_THAT(run(MassAction::TrashWorktree{shopID, unmerged.path, unmerged.head(), false}, fresh),
                FailsWith("It is no longer merged, pushed and idle"));
    EXPECT_THAT(trashedPaths(), IsEmpty());
}

TEST_F(WorktreeRemoval, NeitherWayTrashesWhatAScanDoesNotShow)
{
    ignore("scratch/");
    const auto init = [](const Checkout &tree, const QString &option) {
        tree.git({u"init"_s, option, u"scratch/deep/other"_s});
    };
    ASSERT_TRUE(QFile::link(u"README.md"_s, shop.path + u"/latest"_s));
    shop.commit(u"NOTES.md"_s);
    // Git's status shows no change to a file that it was told to overlook.
    const auto overlook = [](const QString &mark, const QString &name,
                             const std::function<void(const QString &)> &change) {
        return [mark, name, change](const Checkout &tree) {
            tree.git({u"update-index"_s, mark, name});
            change(tree.path + u'/' + name);
            EXPECT_EQ(tree.git({u"status"_s, u"--porcelain"_s}), QString());
        };
    };
    const auto edit = [](const QString &file) { writeFile(file, "an edit that no commit holds\n"); };
    const auto link = [](const QString &target) {
        return [target](const QString &file) {
            ASSERT_TRUE(QFile::remove(file));
            ASSERT_TRUE(QFile::link(target, file));
        };
    };
    std::list<Child> shells;
    struct Hazard {
        const char *refusal;
        std::function<void(const Checkout &)> make;
    };
    const Hazard hazards[]{
        {"It is locked", [&](const Checkout &tree) { shop.git({u"worktree"_s, u"lock"_s, tree.path}); }},
        {"Its file README.md holds a change that Git was told to overlook",
         overlook(u"--skip-worktree"_s, u"README.md"_s, edit)},
        {"Its file README.md holds a change that Git was told to overlook",
         overlook(u"--assume-unchanged"_s, u"README.md"_s, edit)},
        {"Its file README.md holds a change", overlook(u"--skip-worktree"_s, u"README.md"_s, link(u"NOTES.md"_s))},
        {"Its file latest holds a change", overlook(u"--skip-worktree"_s, u"latest"_s, link(u"NOTES.md"_s))},
        {"Its file latest holds a change", overlook(u"--assume-unchanged"_s, u"latest"_s, link(u"elsewhere"_s))},
        {"A rebase is half done in it",
         [](const Checkout &tree) {
             tree.git({u"-c"_s, u"sequence.editor=sed -i '$a break'"_s, u"rebase"_s, u"-i"_s, u"HEAD~1"_s});
         }},
        {"Another worktree or project is inside",
         [](const Checkout &tree) { tree.write(u"scratch/deep/.pijul/pristine/db"_s); }},
        // No scan lists a process that only works there, and it would go on in the Trash.
        {"bash works in it (pid ",
         [&](const Checkout &tree) { shells.emplace_back(u"bash"_s, tree.path, QStringList{u"orphan"_s}); }},
        {"Another worktree or project is inside", [&](const Checkout &tree) { init(tree, u"--quiet"_s); }},
        {"Another worktree or project is inside", [&](const Checkout &tree) { init(tree, u"--bare"_s); }},
        {"Another worktree or project is inside",
         [&](const Checkout &tree) { shop.worktree(u"inner"_s, tree.path + u"/scratch/inner"_s); }},
        {"A .tessarune-keep file", [](const Checkout &tree) { tree.write(u"scratch/data/.tessarune-keep"_s); }},
        {"A .tessarune-keep file", [](const Checkout &tree) { tree.write(u"../.tessarune-keep"_s); }},
        {"never be cleaned", [&](const Checkout &tree) { protectedPaths = {tree.path + u"/scratch"_s}; }},
        {"on no branch", commitOnNoBranch},
        {"on no branch",
         [](const Checkout &tree) {
             const QString commit = tree.git({u"commit-tree"_s, u"HEAD^{tree}"_s, u"-m"_s, u"Kept aside"_s});
             tree.git({u"update-ref"_s, u"refs/worktree/aside"_s, commit});
         }},
        {"on no branch",
         [](const Checkout &tree) {
             const QString branch = tree.git({u"branch"_s, u"--show-current"_s});
             commitOnNoBranch(tree);
             tree.git({u"checkout"_s, u"--quiet"_s, branch});
         }},
        {"changed since the scan", [](const Checkout &tree) { tree.commit(u"more.txt"_s); }},
        {"The path Git records for it is a link to",
         [](const Checkout &tree) {
             ASSERT_TRUE(QFile::rename(tree.path, tree.path + u"-real"_s));
             ASSERT_TRUE(QFile::link(tree.path + u"-real"_s, tree.path));
         }},
        {"The worktree changed since the scan",
         [&](const Checkout &tree) {
             erase(tree);
             shop.git({u"clone"_s, u"."_s, tree.path});
         }},
    };
    for (int number = 0; const Hazard &hazard : hazards) {
        SCOPED_TRACE(++number);
        const auto tree =
            shop.mergedWorktree(u"work-%1"_s.arg(number), Sandbox::home() + u"/trees/%1/tree"_s.arg(number));
        const MassActionKind steps[]{removal(tree), trashing(tree)};
        const auto reviewed = scan();
        hazard.make(tree);

        for (const MassActionKind &step : steps)
            EXPECT_THAT(run(step, reviewed), FailsWith(hazard.refusal));
        EXPECT_TRUE(tree.exists());
    }
    EXPECT_THAT(trashedPaths(), IsEmpty());
}

TEST_F(WorktreeRemoval, KeepsAFolderWithAVolumeMountedInside)
{
    REQUIRE_OWN_PROCESSES();
    const auto tree = shop.mergedWorktree(u"checkout"_s);
    const auto reviewed = scan();
    const Volume volume(tree.path + u"/data"_s);

    EXPECT_THAT(run(removal(tree), reviewed), FailsWith("Another volume is mounted inside it"));
    expectKept(tree);

    // A file shows what lies elsewhere just as well, also where Git does not look.
    const auto bound = shop.mergedWorktree(u"bound"_s);
    ignore("/.env.local");
    const QString outside = writeFile(Sandbox::home() + u"/secrets"_s, "only copy");
    const Volume file(bound.write(u".env.local"_s, ""), outside);
    EXPECT_THAT(run(removal(bound), scan()), FailsWith("Another volume is mounted inside it (" + bound.path));
    expectKept(bound);
}

TEST_F(WorktreeRemoval, AFileThatGitOverlooksIsNoChangeWhileItIsAbsentOrAsCommitted)
{
    ASSERT_TRUE(QFile::link(u"README.md"_s, shop.path + u"/latest"_s));
    shop.commit(u"NOTES.md"_s);
    const auto tree = shop.mergedWorktree(u"sparse"_s);
    tree.git({u"sparse-checkout"_s, u"set"_s, u"--no-cone"_s, u"/README.md"_s, u"/latest"_s});
    tree.git({u"update-index"_s, u"--assume-unchanged"_s, u"README.md"_s, u"latest"_s});
    ASSERT_FALSE(entryExists(tree.path + u"/sparse.txt"_s));

    EXPECT_THAT(run(removal(tree), scan()), SucceedsWith("worktree moved to the Trash. The branch stays on origin."));
}

TEST_F(WorktreeRemoval, AWorktreeThatGitReachesThroughALinkHigherUpStillGoes)
{
    shop.mergedWorktree(u"linked-above"_s, Sandbox::home() + u"/trees/linked-above"_s);
    ASSERT_TRUE(QFile::rename(Sandbox::home() + u"/trees"_s, Sandbox::home() + u"/moved"_s));
    ASSERT_TRUE(QFile::link(Sandbox::home() + u"/moved"_s, Sandbox::home() + u"/trees"_s));
    const Checkout tree{Sandbox::home() + u"/moved/linked-above"_s};

    EXPECT_THAT(run(removal(tree), scan()), SucceedsWith("worktree moved to the Trash. The branch stays on origin."));
    EXPECT_THAT(records(), Not(Says(u"linked-above"_s)));
}

TEST_F(WorktreeRemoval, KeepsAFolderThatIsAMountPoint)
{
    REQUIRE_OWN_PROCESSES();
    const auto tree = shop.mergedWorktree(u"checkout"_s);
    const Volume volume(tree.path, tree.path);

    EXPECT_THAT(run(removal(tree), scan()), FailsWith("Its folder is a mount point, so it was left alone."));
    expectKept(tree);
}

TEST_F(WorktreeRemoval, PutsBackAFolderThatChangedBetweenTheChecksAndTheMove)
{
    REQUIRE_OWN_PROCESSES();
    const auto trash = LastMomentTrash::in(host);
    std::list<Volume> volumes;
    std::list<Child> servers;
    struct Change {
        const char *report;
        std::function<void(const Checkout &)> make;
    };
    const Change changes[]{
        {"It holds commits that are on no branch", commitOnNoBranch},
        {"Another volume is mounted inside it (TREE/scratch/data)",
         [&](const Checkout &tree) {
             writeFile(volumes.emplace_back(tree.path + u"/scratch/data"_s).path() + u"/only"_s, "copy");
         }},
        {"node works in it (pid ",
         [&](const Checkout &tree) {
             servers.emplace_back(u"node"_s, tree.path, QStringList{u"orphan"_s, u"listen"_s});
         }},
        {"Something else took the place of its folder",
         [](const Checkout &tree) {
             ASSERT_TRUE(QFile::rename(tree.path, tree.path + u"-real"_s));
             ASSERT_TRUE(QFile::link(tree.path + u"-real"_s, tree.path));
         }},
        {"It is locked in Git", [&](const Checkout &tree) { shop.git({u"worktree"_s, u"lock"_s, tree.path}); }},
        {"Its HEAD moved during the clean", [](const Checkout &tree) { tree.commit(u"unpushed.txt"_s); }},
        // HEAD stays where it was, and what the record's refs hold would go with it.
        {"Its refs or their reflogs changed during the clean",
         [](const Checkout &tree) { tree.git({u"update-ref"_s, u"refs/worktree/aside"_s, u"HEAD"_s}); }},
        {"Its refs or their reflogs changed during the clean",
         [](const Checkout &tree) { tree.git({u"reset"_s, u"--soft"_s, u"HEAD"_s}); }},
        // Git's status shows nothing of what it ignores.
        {"A .tessarune-keep file appeared in it (TREE/scratch)",
         [](const Checkout &tree) { tree.write(u"scratch/.tessarune-keep"_s); }},
        {"Another worktree or project is inside it (TREE/scratch/other)",
         [](const Checkout &tree) { tree.git({u"init"_s, u"--quiet"_s, u"scratch/other"_s}); }},
        {"Another worktree or project is inside it (TREE/scratch/notes)",
         [](const Checkout &tree) { tree.write(u"scratch/notes/.bzr/branch-format"_s); }},
    };
    ignore("scratch/");
    QList<Checkout> trees;
    for (int number = 0; number < 2 * int(std::size(changes)); ++number)
        trees << shop.mergedWorktree(u"work-%1"_s.arg(number));
    const auto reviewed = scan();

    for (int number = 0; const Change &change : changes) {
        for (const bool isRemoval : {true, false}) {
            const Checkout &tree = trees.at(number++);
            SCOPED_TRACE(tree.path.toStdString());
            trash->beforeMove = [&] { change.make(tree); };
            const MassActionKind step = isRemoval ? MassActionKind(removal(tree)) : trashing(tree);

            const MassActionStatus status = run(step, reviewed);

            EXPECT_THAT(status, FailsWith(QString::fromUtf8(change.report).replace(u"TREE"_s, tree.path)));
            EXPECT_THAT(status, FailsWith("It was put back from the Trash, and Git's record of it was kept."));
            EXPECT_TRUE(tree.exists());
            EXPECT_THAT(records(), Says(tree.path));
        }
    }
    EXPECT_THAT(trashedPaths(), IsEmpty());
    EXPECT_THAT(shop.git({u"fsck"_s, u"--unreachable"_s}), Not(Says("commit")));
    for (const Volume &volume : volumes)
        EXPECT_EQ(readFile(volume.path() + u"/only"_s), "copy");
    for (const Child &server : servers)
        EXPECT_TRUE(server.isAlive());
}

TEST_F(WorktreeRemoval, PutsBackAFolderInWhichAVolumeWasMountedAfterGitWasLastAsked)
{
    REQUIRE_OWN_PROCESSES();
    const auto trash = LastMomentTrash::in(host);
    const auto processes = std::make_shared<ProcessesThatChangeThings>(host.processes);
    host.processes = processes;
    const auto removed = shop.mergedWorktree(u"removed"_s);
    const auto trashed = shop.mergedWorktree(u"trashed"_s);
    const auto reviewed = scan();
    std::list<Volume> volumes;

    for (const auto &[tree, step] :
         {std::pair{removed, MassActionKind(removal(removed))}, {trashed, trashing(trashed)}}) {
        SCOPED_TRACE(tree.path.toStdString());
        trash->afterMove = [&] {
            const QString moved =
                QDir(host.places.data + u"/Trash/files"_s).canonicalPath() + u'/' + lastPathComponent(tree.path);
            ASSERT_TRUE(QFileInfo(moved).isDir());
            processes->beforeTable = [&, moved] {
                writeFile(volumes.emplace_back(moved + u"/data"_s).path() + u"/only"_s, "copy");
            };
        };

        const MassActionStatus status = run(step, reviewed);

        EXPECT_THAT(status, FailsWith(u"Another volume is mounted inside it (%1/data)"_s.arg(tree.path)));
        EXPECT_THAT(status, FailsWith("It was put back from the Trash, and Git's record of it was kept."));
        EXPECT_THAT(records(), Says(tree.path));
        EXPECT_EQ(readFile(tree.path + u"/data/only"_s), "copy");
        // The volume came back with the folder, away from the path where it would end.
        umount2(qPrintable(tree.path + u"/data"_s), MNT_DETACH);
    }
    EXPECT_THAT(trashedPaths(), IsEmpty());
}

TEST_F(WorktreeRemoval, PutsBackAFolderInWhichAServerStartedAfterTheProcessesWereRead)
{
    const auto trash = LastMomentTrash::in(host);
    const auto processes = std::make_shared<ProcessesThatChangeThings>(host.processes);
    host.processes = processes;
    std::list<Child> servers;
    struct Moment {
        const char *report;
        std::function<void(const QString &moved)> make;
    };
    // Each comes right after the full reading took the table, so that only a later look can find it.
    const Moment moments[]{
        {"node works in it (pid ",
         [&](const QString &moved) { servers.emplace_back(u"node"_s, moved, QStringList{u"orphan"_s, u"listen"_s}); }},
        // A new process is read whole, not only where it works.
        {"vite names it in its arguments (pid ",
         [&](const QString &moved) {
             servers.emplace_back(u"vite"_s, Sandbox::home(),
                                  QStringList{u"orphan"_s, u"bind-socket"_s, moved + u"/.vite.sock"_s});
         }},
        {"Velk Zeduv could not tell what runs in it", [&](const QString &) { processes->readableTables = 0; }},
    };
    QList<Checkout> trees;
    for (int number = 0; number < 2 * int(std::size(moments)); ++number)
        trees << shop.mergedWorktree(u"work-%1"_s.arg(number));
    const auto reviewed = scan();

    for (int number = 0; const Moment &moment : moments) {
        for (const bool isRemoval : {true, false}) {
            const Checkout &tree = trees.at(number++);
            SCOPED_TRACE(tree.path.toStdString());
            trash->afterMove = [&] {
                const QString moved =
                    QDir(host.places.data + u"/Trash/files"_s).canonicalPath() + u'/' + lastPathComponent(tree.path);
                ASSERT_TRUE(QFileInfo(moved).isDir());
                processes->afterTable = [&, moved] { moment.make(moved); };
            };
            const MassActionKind step = isRemoval ? MassActionKind(removal(tree)) : trashing(tree);

            const MassActionStatus status = run(step, reviewed);
            processes->readableTables = INT_MAX;

            EXPECT_THAT(status, FailsWith(moment.report));
            EXPECT_THAT(status, FailsWith("It was put back from the Trash, and Git's record of it was kept."));
            EXPECT_TRUE(tree.exists());
            EXPECT_THAT(records(), Says(tree.path));
        }
    }
    EXPECT_THAT(trashedPaths(), IsEmpty());
    for (const Child &server : servers)
        EXPECT_TRUE(server.isAlive());
}

TEST_F(WorktreeRemoval, PutsBackAFolderWhoseDetachedHeadGainedACommitAfterGitWasLastAsked)
{
    const auto removed = shop.mergedWorktree(u"removed"_s);
    const auto trashed = shop.mergedWorktree(u"trashed"_s);
    const auto reviewed = scan();
    // Git answers the second look's last question, and then somebody commits in the folder, which lies in the Trash.
    QDir().mkpath(host.places.data);
    QByteArray lastMoment;
    for (const Checkout &tree : {removed, trashed}) {
        const QByteArray record = lastPathComponent(tree.git({u"rev-parse"_s, u"--absolute-git-dir"_s})).toUtf8();
        const QByteArray moved =
            (QDir(host.places.data).canonicalPath() + u"/Trash/files/"_s + lastPathComponent(tree.path)).toUtf8();
        lastMoment += "*'/worktrees/" + record
            + " --no-optional-locks '*' rev-parse HEAD')\n"
              "  git() { /usr/bin/git -C '"
            + moved
            + "' -c user.name=Ada -c user.email=ada@example.com \"$@\" "
              ">/dev/null 2>&1; }\n"
              "  git checkout --detach && git commit --allow-empty --message 'Made at the last moment';;\n";
    }
    host.programs.candidates[Tool::git] = {
        script(u"git"_s, "/usr/bin/git \"$@\"\nstatus=$?\ncase \"$*\" in\n" + lastMoment + "esac\nexit $status")};

    for (const auto &[tree, step] :
         {std::pair{removed, MassActionKind(removal(removed))}, {trashed, trashing(trashed)}}) {
        SCOPED_TRACE(tree.path.toStdString());
        const QString head = tree.head();

        const MassActionStatus status = run(step, reviewed);

        EXPECT_THAT(status, FailsWith("Its HEAD moved during the clean, so it was left alone."));
        EXPECT_THAT(status, FailsWith("It was put back from the Trash, and Git's record of it was kept."));
        EXPECT_THAT(records(), Says(tree.path));
        EXPECT_EQ(tree.git({u"log"_s, u"-1"_s, u"--format=%s"_s}), u"Made at the last moment"_s);
        EXPECT_EQ(tree.git({u"rev-parse"_s, u"HEAD~1"_s}), head);
    }
    EXPECT_THAT(trashedPaths(), IsEmpty());
}

TEST_F(WorktreeRemoval, SaysWhereAPutBackLeftTheFolderAndItsRecord)
{
    const auto trash = LastMomentTrash::in(host);
    const auto tree = shop.mergedWorktree(u"checkout"_s);
    const auto reviewed = scan();
    trash->beforeMove = [&] { shop.git({u"worktree"_s, u"lock"_s, tree.path}); };
    trash->afterMove = [&] { QDir().mkpath(tree.path); };

    const MassActionStatus status = run(removal(tree), reviewed);

    const QString inTrash = QDir(host.places.data).canonicalPath() + u"/Trash/files/"_s + lastPathComponent(tree.path);
    EXPECT_EQ(status,
              MassActionStatus::failure(u"It is locked in Git, so it was left alone. But it could not be put "
                                        "back where it was (File exists), so it is in the Trash at "_s
                                            + inTrash + u". Git's record of it was kept."_s,
                                        MassActionStatus::Done::part));
    // Git's record now leads to the folder that took the path, and repairing it would tie the two together.
    shop.git({u"worktree"_s, u"unlock"_s, tree.path});
    EXPECT_THAT(run(MassAction::PruneRecord{shopID, tree.path}, scan()),
                FailsWith(u"Its folder is in the Trash at "_s + inTrash
                          + u", and another folder has taken its place, so the record was kept. Move that folder "
                            "aside and put this one back from the Trash to use it again."_s));
    ASSERT_TRUE(QDir(tree.path).removeRecursively());
    ASSERT_TRUE(restoreFromTrash(tree.path));
    EXPECT_THAT(records(), Says(tree.path + u" "_s));
    EXPECT_EQ(tree.git({u"status"_s, u"--porcelain"_s}), QString());

    // Somebody else's prune finds the folder away, and the report does not claim the record.
    const auto pruned = shop.mergedWorktree(u"pruned"_s);
    trash->afterMove = [&] { shop.git({u"worktree"_s, u"prune"_s}); };
    EXPECT_THAT(run(removal(pruned), scan()),
                FailsWith("It was put back from the Trash, but Git no longer has a record of it."));
    EXPECT_TRUE(pruned.exists());
}

TEST_F(WorktreeRemoval, TrashesUnfinishedWorkAndSaysWhatStays)
{
    const auto unpushed = shop.worktree(u"draft"_s);
    unpushed.commit(u"draft.txt"_s);
    const QString head = unpushed.head();
    const QString notes = unpushed.write(u"notes.txt"_s, "mine");
    const auto merged = shop.mergedWorktree(u"done"_s);
    merged.write(u"node_modules/x.js"_s);
    const auto fresh = scan();

    EXPECT_THAT(run(trashing(unpushed), fresh),
                SucceedsWith("folder moved to Trash with 1 uncommitted file. Put one back from there if you need it. "
                             "the branch and its 1 unpushed commit stay in the repository"));
    EXPECT_THAT(run(trashing(merged), fresh),
                SucceedsWith("folder moved to Trash with 0 uncommitted files. Put one back from there if you need it. "
                             "branch stays on origin"));
    EXPECT_EQ(shop.git({u"rev-parse"_s, u"draft"_s}), head);
    ASSERT_TRUE(restoreFromTrash(unpushed.path));
    EXPECT_EQ(readFile(notes), "mine");
}

TEST_F(WorktreeRemoval, ADetachedWorktreeGoesOnlyOnceARefHoldsItsCommits)
{
    const auto present = shop.worktree(u"present"_s);
    const auto gone = shop.worktree(u"gone"_s);
    gone.commit(u"gone.txt"_s);
    commitOnNoBranch(present);
    commitOnNoBranch(gone);
    const QString goneHead = gone.head();
    erase(gone);
    const auto fresh = scan();

    EXPECT_THAT(run(trashing(present), fresh), FailsWith("on no branch"));
    EXPECT_THAT(run(pruning(gone), fresh), FailsWith("on no branch"));

    shop.git({u"tag"_s, u"kept"_s, present.head()});
    shop.git({u"branch"_s, u"rescued"_s, goneHead});
    EXPECT_TRUE(run(trashing(present), fresh).isSuccess());
    EXPECT_TRUE(run(pruning(gone), fresh).isSuccess());
    EXPECT_THAT(shop.git({u"fsck"_s, u"--unreachable"_s}), Not(Says("commit")));
}

TEST_F(WorktreeRemoval, ASubmoduleStopsItOnlyWhileItHasUnpushedCommits)
{
    const auto library = workspace.repository(u"library"_s);
    const QStringList submodule{u"-c"_s, u"protocol.file.allow=always"_s, u"submodule"_s};
    shop.git(submodule + QStringList{u"add"_s, library.path, u"third/library"_s});
    shop.commit(u"README.md"_s, "with a library");
    const auto tree = shop.mergedWorktree(u"checkout"_s);
    tree.git(submodule + QStringList{u"update"_s, u"--init"_s});

    // Its repository lies in the worktree's record, and with the checked-out commit unchanged no status shows this.
    const Checkout inner{tree.path + u"/third/library"_s};
    inner.git({u"checkout"_s, u"-b"_s, u"fix"_s});
    inner.commit(u"fix.txt"_s);
    inner.git({u"checkout"_s, u"-"_s});
    EXPECT_THAT(run(removal(tree), scan()), FailsWith("Its submodule library has unpushed commits"));
    expectKept(tree);

    // A commit made on the submodule's detached HEAD and then left behind is held by its reflog alone.
    inner.git({u"push"_s, u"origin"_s, u"fix"_s});
    const QString recorded = inner.head();
    inner.commit(u"left.txt"_s);
    const QString left = inner.head();
    inner.git({u"checkout"_s, recorded});
    EXPECT_THAT(run(removal(tree), scan()), FailsWith("Its submodule library has unpushed commits"));
    expectKept(tree);

    inner.git({u"push"_s, u"origin"_s, left + u":refs/heads/left"_s});
    EXPECT_THAT(run(removal(tree), scan()), SucceedsWith("worktree moved to the Trash. The branch stays on origin."));
}

TEST_F(WorktreeRemoval, DropsOnlyTheReviewedRecordSoAMovedSiblingStaysRepairable)
{
    const auto removed = shop.mergedWorktree(u"removed"_s);
    const auto trashed = shop.worktree(u"trashed"_s);
    const auto broken = shop.worktree(u"broken"_s, Sandbox::home() + u"/gone/with/its/parents"_s);
    erase({Sandbox::home() + u"/gone"_s});
    const auto sibling = shop.worktree(u"sibling"_s);
    sibling.write(u"staged.txt"_s);
    sibling.git({u"add"_s, u"staged.txt"_s});
    const Checkout moved{Sandbox::home() + u"/elsewhere"_s};
    ASSERT_TRUE(QFile::rename(sibling.path, moved.path));
    const auto fresh = scan();

    EXPECT_TRUE(run(removal(removed), fresh).isSuccess());
    EXPECT_TRUE(run(trashing(trashed), fresh).isSuccess());
    EXPECT_THAT(run(pruning(broken), fresh), SucceedsWith("broken record fixed. No files were touched."));

    EXPECT_THAT(QDir(shopID + u"/worktrees"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                ElementsAre(u"shop-sibling"_s));
    shop.git({u"worktree"_s, u"repair"_s, moved.path});
    EXPECT_EQ(moved.git({u"status"_s, u"--porcelain"_s}), u"A  staged.txt"_s);
}

TEST_F(WorktreeRemoval, KeepsARecordWhoseFolderCameBackOrThatWasLockedSince)
{
    ignore(".env");
    const auto returned = shop.worktree(u"returned"_s);
    const auto unlinked = shop.worktree(u"unlinked"_s);
    const auto locked = shop.worktree(u"locked"_s);
    const QString secrets = returned.write(u".env"_s);
    ASSERT_TRUE(QFile::rename(returned.path, Sandbox::home() + u"/unplugged"_s));
    ASSERT_TRUE(QFile::remove(unlinked.path + u"/.git"_s));
    erase(locked);
    const auto reviewed = scan();
    ASSERT_TRUE(QFile::rename(Sandbox::home() + u"/unplugged"_s, returned.path));
    shop.git({u"worktree"_s, u"lock"_s, locked.path});
    const QString before = records();

    EXPECT_THAT(run(pruning(returned), reviewed), FailsWith("Git no longer lists this record as broken"));
    EXPECT_THAT(run(pruning(unlinked), reviewed), FailsWith("Its folder is still there"));
    EXPECT_THAT(run(pruning(locked), reviewed), FailsWith("It is locked"));
    EXPECT_TRUE(entryExists(secrets));
    EXPECT_EQ(records(), before);
}

TEST_F(WorktreeRemoval, SaysWhichHalfFailed)
{
    const auto tree = shop.mergedWorktree(u"checkout"_s);
    const auto broken = shop.worktree(u"broken"_s);
    erase(broken);
    const auto fresh = scan();
    const auto git = host.programs.candidates[Tool::git];
    const auto failOn = [&](const QByteArray &words) {
        host.programs.candidates[Tool::git] = {script(u"git"_s,
                                                      "case \"$*\" in *'" + words
                                                          + "'*) echo 'no luck' >&2; exit 3;; esac\n"
                                                            "exec /usr/bin/git \"$@\"")};
    };

    failOn("--single-worktree");
    EXPECT_THAT(run(trashing(tree), fresh), FailsWith("Git could not tell whether commits would be lost"));

    failOn("worktree remove");
    const QString obstacle = writeFile(host.places.data + u"/Trash"_s);
    EXPECT_THAT(run(trashing(tree), fresh),
                FailsWith(u"Its drive has no Trash that Velk Zeduv can move it to (%1/Trash is not a folder of your "
                          "own), so it was left alone."_s.arg(host.places.data)));
    ASSERT_TRUE(QFile::remove(obstacle));
    expectKept(tree);
    EXPECT_EQ(run(pruning(broken), fresh),
              MassActionStatus::failure(u"The record was kept: git worktree remove refused to drop its record: no "
                                        "luck."_s));

    const MassActionStatus halfDone = run(trashing(tree), fresh);
    EXPECT_EQ(halfDone,
              MassActionStatus::failure(u"folder moved to the Trash, but git worktree remove refused to drop "
                                        "its record: no luck"_s,
                                        MassActionStatus::Done::part));
    EXPECT_THAT(trashedPaths(), ElementsAre(tree.path));

    // The record is the folder's way back from the Trash, so fixing it as broken would cut that.
    host.programs.candidates[Tool::git] = git;
    const QString inTrash = QDir(host.places.data).canonicalPath() + u"/Trash/files/"_s + lastPathComponent(tree.path);
    EXPECT_EQ(run(pruning(tree), scan()),
              MassActionStatus::failure(u"Its folder is in the Trash at %1, so the record was kept. Put it back from "
                                        "there to use it again."_s.arg(inTrash)));
    ASSERT_TRUE(restoreFromTrash(tree.path));
    EXPECT_EQ(tree.git({u"status"_s, u"--porcelain"_s}), QString());
}

TEST_F(WorktreeRemoval, SaysWhereTheFolderLiesWhenAnotherTookItsPathDuringTheMove)
{
    const auto trash = LastMomentTrash::in(host);
    const auto tree = shop.mergedWorktree(u"checkout"_s);
    const auto reviewed = scan();
    trash->afterMove = [&] { writeFile(tree.path + u"/draft.txt"_s, "somebody else's"); };

    const MassActionStatus status = run(removal(tree), reviewed);

    const QString inTrash = QDir(host.places.data).canonicalPath() + u"/Trash/files/"_s + lastPathComponent(tree.path);
    EXPECT_EQ(status,
              MassActionStatus::failure(
                  u"folder moved to the Trash, where it is at %1, but another folder took "
                  "its place at %2 meanwhile, so Git's record of it was kept. Move that "
                  "aside and put this one back from the Trash to use it again."_s.arg(inTrash, tree.path),
                  MassActionStatus::Done::part));
    EXPECT_EQ(readFile(tree.path + u"/draft.txt"_s), "somebody else's");
    EXPECT_THAT(records(), Says(tree.path));
    EXPECT_TRUE(entryExists(inTrash + u"/.git"_s));
}

} // namespace
