#pragma once

#include "platform/Processes.h"

/// One process with what it was asked to do and how busy it is.
struct ProcessRow {
    int pid = 0;
    int ppid = 0;
    int uid = 0;
    double cpuPercent = 0;
    QString startTime;
    QString commandLine;
    /// These three as in `ProcessRecord`, and empty when unknown.
    QString startStamp;
    QString command;
    QString executablePath;

    /// The first word of the command line.
    QString program() const { return commandLine.section(u' ', 0, 0, QString::SectionSkipEmpty); }
    QString path() const { return executablePath.isEmpty() ? program() : executablePath; }

    bool operator==(const ProcessRow &) const = default;
};

/// Who looks after the processes of this machine, and what they hold. Any thread may call, and every call blocks.
class Supervision
{
public:
    virtual ~Supervision() = default;

    /// Every process, or nothing when the list cannot be read.
    virtual std::optional<QList<ProcessRow>> rows() = 0;

    /// Whether this is the process that inherits those whose parent has ended.
    virtual bool adoptsOrphans(int pid) = 0;
    /// Why a process that was taken in so runs on its own, in this system's words.
    virtual QString orphanReason() const = 0;

    /// Those of the rows that certainly are no service and no part of the system or of an application.
    virtual QList<ProcessRow> unmanaged(const QList<ProcessRow> &rows) = 0;

    /// The memory that ending each would free. A pid whose figure cannot be read is left out.
    virtual QHash<int, quint64> footprints(const QList<int> &pids) = 0;
};
