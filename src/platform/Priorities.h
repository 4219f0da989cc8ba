#pragma once

#include "base/Shell.h"
#include "platform/Processes.h"

#include <chrono>

using ProcessesByPID = QHash<int, ProcessRecord>;

/// How long an administrator's password prompt may stay open.
inline constexpr std::chrono::seconds passwordPromptLimit{300};

/// Neither the climb to a job's top nor a look further up passes more ancestors than this.
inline constexpr int mostAncestors = 15;

struct RestoreResult {
    enum class State { restored, cancelled, failed };

    State state = State::restored;
    QString reason;

    static RestoreResult restored() { return {State::restored}; }
    static RestoreResult cancelled() { return {State::cancelled}; }
    static RestoreResult failed(const QString &reason) { return {State::failed, reason}; }
    static RestoreResult nothingVerified();
    static RestoreResult promptUnfinished();
    /// The failure of a program: what it said, or else its exit code.
    static RestoreResult failedIn(const QString &program, const ShellResult &result);
};

/// The scheduling priority of processes. Any thread may call, and every call blocks.
class Priorities
{
public:
    virtual ~Priorities() = default;

    /// Lowers the whole process to `nice`. Gives 0 or an error number.
    virtual int setNice(int pid, int nice) = 0;

    /// Sets the processes back to normal, those that still are the same. It may ask for a password.
    virtual RestoreResult restoreAsAdministrator(const QList<ProcessIdentity> &processes) = 0;

    /// Whether the parent belongs to the system or to an application, and so not to the job of its child.
    virtual bool standsAboveJob(const ProcessRecord &parent, const ProcessRecord &child,
                                const ProcessesByPID &table) = 0;
};
