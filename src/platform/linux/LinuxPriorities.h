#pragma once

#include "platform/Priorities.h"
#include "platform/Programs.h"

#include <memory>

/// On Linux each thread has a nice value of its own, so a process is changed thread by thread.
class LinuxPriorities : public Priorities
{
public:
    LinuxPriorities(Programs programs, std::shared_ptr<Processes> processes)
        : m_programs(std::move(programs)), m_processes(std::move(processes))
    {
    }

    int setNice(int pid, int nice) override;
    RestoreResult restoreAsAdministrator(const QList<ProcessIdentity> &processes) override;
    bool standsAboveJob(const ProcessRecord &parent, const ProcessRecord &child, const ProcessesByPID &table) override;

private:
    QList<int> lowThreads(const QList<ProcessIdentity> &processes) const;

    Programs m_programs;
    std::shared_ptr<Processes> m_processes;
};
