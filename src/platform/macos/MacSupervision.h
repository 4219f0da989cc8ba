#pragma once

#include "platform/Programs.h"
#include "platform/Supervision.h"

#include <memory>

class MacSupervision : public Supervision
{
public:
    MacSupervision(Programs programs, std::shared_ptr<Processes> processes)
        : m_programs(std::move(programs)), m_processes(std::move(processes))
    {
    }

    std::optional<QList<ProcessRow>> rows() override;
    bool adoptsOrphans(int pid) override;
    QString orphanReason() const override;
    QList<ProcessRow> unmanaged(const QList<ProcessRow> &rows) override;
    QHash<int, quint64> footprints(const QList<int> &pids) override;

private:
    Programs m_programs;
    std::shared_ptr<Processes> m_processes;
};

/// The output of `ps -o pid=,ppid=,uid=,pcpu=,lstart=,command=`. A line of another shape is skipped.
QList<ProcessRow> parseProcessTable(const QByteArray &output);

/// The pids in the output of `launchctl list`.
QSet<int> parseLaunchctlList(const QByteArray &output);

bool isSystemOrAppPath(const QString &path);
