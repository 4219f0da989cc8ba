#pragma once

#include "platform/Priorities.h"
#include "platform/Programs.h"

class MacPriorities : public Priorities
{
public:
    explicit MacPriorities(Programs programs) : m_programs(std::move(programs)) {}

    int setNice(int pid, int nice) override;
    RestoreResult restoreAsAdministrator(const QList<ProcessIdentity> &processes) override;
    bool standsAboveJob(const ProcessRecord &parent, const ProcessRecord &child, const ProcessesByPID &table) override;

private:
    Programs m_programs;
};

/// The shell script that renices each process while its start time is still the same. It runs as root, so a process
/// whose start time could break out of its quotes is left out. Nothing when none is left.
std::optional<QString> restoreScript(const QList<ProcessIdentity> &processes);
