#pragma once

#include "platform/Supervision.h"

#include <memory>

class LinuxSupervision : public Supervision
{
public:
    LinuxSupervision(QString home, std::shared_ptr<Processes> processes)
        : m_home(std::move(home)), m_processes(std::move(processes))
    {
    }

    std::optional<QList<ProcessRow>> rows() override;
    bool adoptsOrphans(int pid) override;
    QString orphanReason() const override;
    QList<ProcessRow> unmanaged(const QList<ProcessRow> &rows) override;
    QHash<int, quint64> footprints(const QList<int> &pids) override;

private:
    bool isUnmanaged(const ProcessRow &row) const;

    QString m_home;
    std::shared_ptr<Processes> m_processes;
};

/// Whether it is the current user's `systemd --user`.
bool isUserManager(const ProcessRecord &process);

/// Whether a control group is that of a service, or of a container other than the one we may run in ourselves.
bool isManagedGroup(const QString &group, const QString &ownGroup);

/// Pss plus SwapPss, from /proc/PID/smaps_rollup.
std::optional<quint64> parseFootprint(const QByteArray &text);
