#include "platform/linux/LinuxPriorities.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "platform/linux/LinuxSupervision.h"
#include "platform/linux/Proc.h"

#include <cerrno>

#include <sys/resource.h>

namespace {

/// A thread that is not lowered yet may start another meanwhile, which a further pass finds.
constexpr int mostPasses = 3;
constexpr int promptDismissedCode = 126;

QList<int> threadsOf(int pid)
{
    return Proc::numberedEntries(Proc::path(pid, u"task")).value_or(QList<int>());
}

/// -1 for a thread that has ended.
int niceOf(int thread)
{
    return getpriority(PRIO_PROCESS, id_t(thread));
}

/// Gives 0 or an error number. A thread that has ended needs nothing.
int setThreadNice(int thread, int nice)
{
    return setpriority(PRIO_PROCESS, id_t(thread), nice) == 0 || errno == ESRCH ? 0 : errno;
}

} // namespace

int LinuxPriorities::setNice(int pid, int nice)
{
    if (m_processes->processIsMissing(pid))
        return ESRCH;
    if (threadsOf(pid).isEmpty())
        return EACCES;
    for (int pass = 0; pass < mostPasses; ++pass) {
        for (const int thread : threadsOf(pid)) {
            if (const int error = niceOf(thread) < nice ? setThreadNice(thread, nice) : 0)
                return error;
        }
    }
    return 0;
}

RestoreResult LinuxPriorities::restoreAsAdministrator(const QList<ProcessIdentity> &processes)
{
    const QList<int> refused =
        filtered(lowThreads(processes), [](int thread) { return setThreadNice(thread, 0) != 0; });
    if (refused.isEmpty())
        return RestoreResult::restored();

    const auto renice = m_programs.find(Tool::renice);
    if (!renice || !m_programs.find(Tool::pkexec))
        return RestoreResult::failed(u"it takes pkexec and renice, and one of them is not installed"_s);
    const QStringList numbers = mapped(refused, [](int thread) { return QString::number(thread); });
    const auto run = m_programs.run(Tool::pkexec, QStringList{*renice, u"0"_s, u"-p"_s} + numbers, passwordPromptLimit);
    if (!run)
        return RestoreResult::promptUnfinished();
    if (run->exitCode == promptDismissedCode)
        return RestoreResult::cancelled();
    // renice also fails for a thread that ended while the prompt was open.
    if (run->exitCode == 0 || lowThreads(processes).isEmpty())
        return RestoreResult::restored();
    return RestoreResult::failedIn(u"pkexec"_s, *run);
}

bool LinuxPriorities::standsAboveJob(const ProcessRecord &parent, const ProcessRecord &child, const ProcessesByPID &)
{
    return isUserManager(parent) || Proc::controlGroup(parent.pid) != Proc::controlGroup(child.pid)
        || !m_processes->owningApp(parent).isEmpty();
}

QList<int> LinuxPriorities::lowThreads(const QList<ProcessIdentity> &processes) const
{
    QList<int> threads;
    for (const ProcessIdentity &process : processes) {
        // Asked after the listing, so that the threads cannot be those of a successor.
        const QList<int> listed = threadsOf(process.pid);
        if (const auto living = m_processes->inspect(process.pid); living && living->is(process))
            threads << filtered(listed, [](int thread) { return niceOf(thread) > 0; });
    }
    return threads;
}
