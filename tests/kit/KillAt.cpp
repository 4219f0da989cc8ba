#include "kit/KillAt.h"

#if defined(__x86_64__)

#include <QFile>

#include <cerrno>
#include <csignal>

#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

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

} // namespace

bool killAt(const Moment &moment, const std::function<void()> &work, const std::function<void()> &atMoment)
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
    if (isReached && atMoment)
        atMoment();
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return isReached;
}

#endif
