#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "cleanup/TrashMove.h"
#include "kit/TestFiles.h"
#include "kit/TrashCan.h"
#include "kit/store/StoreFixture.h"
#include "platform/Trash.h"

#include <QDir>

#include <csignal>
#include <functional>

#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>

#if defined(__x86_64__)

namespace {

/// A moment in a process's life: the entry to a system call, or its return, on a path that begins with `prefix`.
struct Moment {
    long call = 0;
    /// The register of the call's path argument.
    unsigned long long user_regs_struct::*pathArgument;
    bool isReturn = false;
    QString prefix;
};

QByteArray textAt(pid_t process, unsigned long long address)
{
    QByteArray text;
    for (;; address += sizeof(long)) {
        errno = 0;
        const long word = ptrace(PTRACE_PEEKDATA, process, address, nullptr);
        if (errno != 0)
            return text;
        const QByteArray bytes(reinterpret_cast<const char *>(&word), sizeof word);
        if (const qsizetype end = bytes.indexOf('\0'); end >= 0)
            return text + bytes.first(end);
        text += bytes;
    }
}

/// Runs `work` in a child that it follows from call to call, as a debugger does, and kills by its pid at the moment
/// given. False when the moment never came.
bool killAt(const Moment &moment, const std::function<void()> &work)
{
    const pid_t child = fork();
    if (child == 0) {
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        raise(SIGSTOP);
        work();
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    bool isReached = false;
    for (int signal = 0; !isReached;) {
        ptrace(PTRACE_SYSCALL, child, nullptr, signal);
        if (waitpid(child, &status, 0) != child || !WIFSTOPPED(status))
            break;
        signal = WSTOPSIG(status) == (SIGTRAP | 0x80) ? 0 : WSTOPSIG(status);
        user_regs_struct registers{};
        if (signal != 0 || ptrace(PTRACE_GETREGS, child, nullptr, &registers) != 0)
            continue;
        const bool isReturn = long(registers.rax) != -ENOSYS;
        isReached = isReturn == moment.isReturn && long(registers.orig_rax) == moment.call
            && QFile::decodeName(textAt(child, registers.*moment.pathArgument)).startsWith(moment.prefix);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return isReached;
}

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

} // namespace

TEST_F(InterruptedMoves, AreFinishedAtTheNextStartAndLeaveAnotherProgramsNoteAlone)
{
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

        ASSERT_TRUE(killAt(test.at, [&] { move(); }));
        state();

        EXPECT_THAT(QDir(support).entryList({u"trash-move-*"_s}), testing::IsEmpty());
        EXPECT_EQ(entryExists(item), !test.isInTrash);
        const QStringList ours = test.isInTrash ? QStringList{u"node_modules 2.trashinfo"_s} : QStringList();
        EXPECT_THAT(entries(trash + u"/info"_s),
                    testing::UnorderedElementsAreArray(QStringList{u"node_modules.trashinfo"_s} + ours));
        EXPECT_EQ(trashedPaths().size(), 1 + ours.size());
        EXPECT_EQ(loggedPaths(), test.isInTrash ? QStringList{item} : QStringList());
    }
}

#else

TEST(InterruptedMoves, AreFinishedAtTheNextStartAndLeaveAnotherProgramsNoteAlone)
{
    GTEST_SKIP() << "The test reads the system calls of x86-64.";
}

#endif
