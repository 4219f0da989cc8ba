#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "cleanup/CleanupExecutor.h"
#include "cleanup/TrashMove.h"
#include "kit/Child.h"
#include "kit/KillAt.h"
#include "kit/SessionLog.h"
#include "kit/TestFiles.h"
#include "kit/TrashCan.h"
#include "kit/Volume.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"
#include "platform/Trash.h"
#include "scan/SnapshotScanner.h"

#include <QDir>

#include <list>

#include <sys/mount.h>
#include <sys/syscall.h>

#if defined(__x86_64__)

namespace {

class InterruptedMoves : public StoreFixture
{
protected:
    InterruptedMoves() { options.supportDirectory = support; }

    /// Moves the item to the Trash as the Disk page does, with its record and its line.
    void move() const
    {
        const MassAction::TrashDiskItem kind{item};
        std::ignore = TrashMove::carryOut(support, *host.trash, item, kind,
                                          RemovalLog::Line::of(kind, u"node_modules"_s, 7, u"Disk"_s), [&] {
                                              const auto moved = host.trash->moveToTrash(item);
                                              return moved ? MassActionStatus::success(u"moved to the Trash"_s)
                                                           : MassActionStatus::failure(moved.error());
                                          });
    }

    static QStringList entries(const QString &folder)
    {
        QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        names.sort();
        return names;
    }
    QStringList loggedPaths() const
    {
        QByteArrayList lines = readFile(support + u"/removals.jsonl"_s).value_or("").split('\n');
        lines.removeLast();
        return mapped(lines, [](const QByteArray &line) { return parseJsonObject(line).value()[u"path"].toString(); });
    }

    const QString support = Sandbox::root() + u"/support"_s;
    const QString item = Sandbox::home() + u"/Work/shop/node_modules"_s;
    const QString trash = host.places.data + u"/Trash"_s;
};

class InterruptedWorktreeMoves : public InterruptedMoves
{
protected:
    /// Moves the worktree to the Trash as a clean does, with its record and its line, by the real executor.
    void clean(const MassActionKind &kind, const SnapshotScanResult &reviewed) const
    {
        const auto line = RemovalLog::Line::of(kind, u"Remove worktree"_s, 0, u"Smart Scan"_s);
        std::ignore = TrashMove::carryOut(support, *host.trash, phaseKey(kind), kind, line, [&] {
            return execute(host, MassActionItem::single(kind, u"Remove worktree"_s), reviewed, {});
        });
    }

    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
};

} // namespace

TEST_F(InterruptedWorktreeMoves, AreNeverTakenAsCheckedAndGoBackAtTheNextStart)
{
    REQUIRE_OWN_PROCESSES();
    const SessionLog log;
    std::list<Volume> volumes;
    std::list<Child> servers;
    struct Change {
        const char *name;
        std::function<void(const QString &moved, const QString &path)> make;
        /// What the change left where the folder was, or in the folder.
        std::function<void(const QString &folder)> expect;
        bool isPutBack = true;
    };
    const Change changes[]{
        {"a new file", [](const QString &moved, const QString &) { writeFile(moved + u"/notes.txt"_s, "mine"); },
         [](const QString &folder) { EXPECT_EQ(readFile(folder + u"/notes.txt"_s), "mine"); }},
        {"a volume mounted inside",
         [&](const QString &moved, const QString &) {
             writeFile(volumes.emplace_back(moved + u"/data"_s).path() + u"/only"_s, "copy");
         },
         [](const QString &folder) {
             EXPECT_EQ(readFile(folder + u"/data/only"_s), "copy");
             umount2(qPrintable(folder + u"/data"_s), MNT_DETACH);
         }},
        {"a server started there",
         [&](const QString &moved, const QString &) {
             servers.emplace_back(u"node"_s, moved, QStringList{u"listen"_s});
         },
         [&](const QString &folder) {
             EXPECT_TRUE(servers.back().isAlive());
             EXPECT_EQ(QFile::symLinkTarget(u"/proc/%1/cwd"_s.arg(servers.back().pid())), folder);
         }},
        {"another folder at its path",
         [](const QString &moved, const QString &path) {
             writeFile(moved + u"/notes.txt"_s, "mine");
             writeFile(path + u"/draft.txt"_s, "somebody else's");
         },
         [](const QString &folder) { EXPECT_EQ(readFile(folder + u"/notes.txt"_s), "mine"); }, false},
    };
    QDir().mkpath(host.places.data);
    for (int number = 0; const Change &change : changes) {
        SCOPED_TRACE(change.name);
        quit();
        const bool isRemoval = ++number % 2 == 1;
        const auto tree = shop.mergedWorktree(u"work-%1"_s.arg(number));
        const auto reviewed = SnapshotScanner(host).scanResult(workspace.settings());
        const MassActionKind kind = isRemoval
            ? MassActionKind(MassAction::RemoveWorktree{shop.path + u"/.git"_s, tree.path, tree.head()})
            : MassAction::TrashWorktree{shop.path + u"/.git"_s, tree.path, tree.head(), false};
        const QString moved =
            QDir(host.places.data).canonicalPath() + u"/Trash/files/"_s + lastPathComponent(tree.path);

        // The second look starts with the moved folder's identity, and the change comes before it sees any of it.
        ASSERT_TRUE(killAt(
            {SYS_statx, &user_regs_struct::rsi, false, moved}, [&] { clean(kind, reviewed); },
            [&] { change.make(moved, tree.path); }));
        ASSERT_TRUE(folderExists(moved));
        const ActionMessage told = state().actionMessage().value_or(ActionMessage());

        EXPECT_THAT(shop.git({u"worktree"_s, u"list"_s}), Says(tree.path + u" "_s));
        EXPECT_THAT(loggedPaths(), testing::IsEmpty());
        EXPECT_THAT(QDir(support).entryList({u"trash-move-*"_s}), testing::IsEmpty());
        EXPECT_EQ(told.title, u"A clean was cut short"_s);
        const QString cutShort =
            u"The move of %1 to the Trash was cut short before it was checked again"_s.arg(tree.path);
        if (change.isPutBack) {
            EXPECT_EQ(told.detail, cutShort + u", so it was put back where it was, and Git's record of it was kept."_s);
            EXPECT_THAT(trashedPaths(), testing::IsEmpty());
            change.expect(tree.path);
        } else {
            EXPECT_EQ(told.detail,
                      cutShort
                          + u", and it could not be put back where it was (File exists), so it is in "
                            "the Trash at %1. Git's record of it was kept."_s.arg(moved));
            EXPECT_THAT(trashedPaths(), testing::ElementsAre(tree.path));
            change.expect(moved);
        }
        EXPECT_THAT(log.text(), testing::HasSubstr(cutShort.toStdString()));
    }
}

TEST_F(InterruptedMoves, AreFinishedAtTheNextStartAndLeaveAnotherProgramsNoteAlone)
{
    const SessionLog log;
    struct Case {
        const char *moment;
        Moment at;
        bool isInTrash;
    };
    const QList<Case> cases{
        {"between the note and the move", {SYS_renameat2, &user_regs_struct::rsi, false, item}, false},
        {"after the move", {SYS_renameat2, &user_regs_struct::rsi, true, item}, true},
        {"after the line, before its record went",
         {SYS_unlink, &user_regs_struct::rdi, false, support + u"/trash-move-"_s},
         true},
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.moment);
        quit();
        QDir(trash).removeRecursively();
        QDir(support).removeRecursively();
        writeFile(item + u"/left-pad/index.js"_s);
        // Another program's note for the same path, which stands for nothing either and is not ours to remove.
        writeFile(trash + u"/info/node_modules.trashinfo"_s,
                  "[Trash Info]\nPath=" + QFile::encodeName(item) + "\nDeletionDate=2026-01-05T09:30:00\n");

        const size_t logged = log.text().size();
        ASSERT_TRUE(killAt(test.at, [&] { move(); }));
        state();

        EXPECT_THAT(QDir(support).entryList({u"trash-move-*"_s}), testing::IsEmpty());
        EXPECT_EQ(entryExists(item), !test.isInTrash);
        const QStringList ours = test.isInTrash ? QStringList{u"node_modules 2.trashinfo"_s} : QStringList();
        EXPECT_THAT(entries(trash + u"/info"_s),
                    testing::UnorderedElementsAreArray(QStringList{u"node_modules.trashinfo"_s} + ours));
        EXPECT_EQ(trashedPaths().size(), 1 + ours.size());
        EXPECT_EQ(loggedPaths(), test.isInTrash ? QStringList{item} : QStringList());
        EXPECT_EQ(log.text().substr(logged).find("cut short before anything moved, so it is where it was")
                      != std::string::npos,
                  !test.isInTrash);
    }
}

#else

TEST(InterruptedMoves, AreFinishedAtTheNextStartAndLeaveAnotherProgramsNoteAlone)
{
    GTEST_SKIP() << "The test reads the system calls of x86-64.";
}

TEST(InterruptedWorktreeMoves, AreNeverTakenAsCheckedAndGoBackAtTheNextStart)
{
    GTEST_SKIP() << "The test reads the system calls of x86-64.";
}

#endif
