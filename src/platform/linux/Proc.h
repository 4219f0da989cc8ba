#pragma once

#include "platform/Processes.h"
#include "platform/linux/ProcText.h"

/// Readers of /proc.
namespace Proc {

/// How many threads read the processes' files at once in a pass over them all.
constexpr int readers = 4;

/// "/proc/PID/ENTRY".
QString path(int pid, QStringView entry);

/// The entries of a folder whose names are numbers: the pids in /proc, the threads in "task", the files in "fd".
std::optional<QList<int>> numberedEntries(const QString &folder);

/// Also answers for a zombie.
std::optional<ProcStat> stat(int pid);
/// Whether a pass over the processes asks whose each one is, which costs a call for each.
enum class Owners { read, leftOut };
/// Every living process that we may see, by pid.
std::optional<QList<ProcStat>> allStats(Owners owners = Owners::read);

/// Where "exe" or "cwd" leads, without the kernel's " (deleted)".
std::optional<QString> link(int pid, QStringView entry);
std::optional<QStringList> arguments(int pid);
/// The paths at which unix sockets are bound, read once for each network namespace in a pass.
class BoundSockets
{
public:
    /// Where the process's socket is bound, empty when nowhere, or nothing when the table could not be read.
    std::optional<QString> pathOf(int pid, quint64 inode);
    /// The file at which the process's socket is bound, however it was named, where its network namespace is ours.
    std::optional<WatchedFile> fileOf(int pid, quint64 inode);

private:
    QHash<QString, std::optional<QHash<quint64, QByteArray>>> m_tables;
    std::optional<std::optional<QHash<quint64, WatchedFile>>> m_files;
};

/// The files and folders that it holds open or maps, by path, the sockets it has bound and what it watches: no pipe
/// or other file without a name.
std::optional<HeldFiles> heldFiles(int pid, BoundSockets &sockets);
ProcessView view(int pid);
/// The same, with our own mount namespace as `link` gives it, read once for many.
ProcessView view(int pid, const std::optional<QString> &ours);
QString controlGroup(int pid);

std::optional<QList<ListeningPort>> listeningPorts();

double seconds(quint64 ticks);
std::optional<double> secondsSinceBoot();

/// Turns a process's start ticks into the two marks of its identity.
class Boot
{
public:
    /// Read anew for each pass, because a step of the clock moves the boot time.
    static std::optional<Boot> current();

    QString startTime(const ProcStat &process) const;
    QString startStamp(const ProcStat &process) const;

private:
    qint64 m_time = 0;
    QString m_identifier;
};

} // namespace Proc
