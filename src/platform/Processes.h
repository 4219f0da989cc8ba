#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

#include <compare>
#include <optional>

/// What tells a process from a later one with the same pid.
struct ProcessIdentity {
    int pid = 0;
    /// Five words in local time: "Mon Jan 5 09:12:44 2026".
    QString startTime;
    /// Where the host has one, a mark that time zones and clock steps do not change. When both sides have it, it
    /// decides in place of `startTime`.
    QString startStamp;

    bool operator==(const ProcessIdentity &) const = default;

    bool is(const ProcessIdentity &other) const;
};

/// One row of the process table.
struct ProcessRecord {
    int pid = 0;
    int parentPID = 0;
    int userID = 0;
    int nice = 0;
    QString state;
    QString startTime;
    QString startStamp;
    /// The name people know it by: "node", or "claude" for an agent that runs as a script.
    QString command;
    QString executablePath;
    bool leadsTerminalSession = false;
    /// The installed application that its executable is a part of, or empty.
    QString application;

    ProcessIdentity identity() const { return {pid, startTime, startStamp}; }
    bool is(const ProcessIdentity &other) const { return identity().is(other); }
};

struct ProcessUsage {
    /// 100 is one busy core.
    double cpuPercent = 0;
    quint64 residentMemoryBytes = 0;
    QString state;
    QString startTime;
    int userID = 0;
    int nice = 0;
    QString startStamp;
};

/// One process's share of the machine's load, and whose it is.
struct ProcessLoad {
    int pid = 0;
    int parentPID = 0;
    double cpuPercent = 0;
    quint64 residentMemoryBytes = 0;
    QString command;
    QString executablePath;
    QString application;
};

struct MachineSample {
    std::optional<QHash<int, ProcessUsage>> usage;
    /// The programs' share: the kernel's own threads are left out.
    std::optional<QList<ProcessLoad>> load;
};

struct ListeningPort {
    int pid = 0;
    int port = 0;

    auto operator<=>(const ListeningPort &) const = default;
};

/// How we reach the files as a process sees them, where it has a root or a mount namespace of its own: a sandboxed
/// agent may see a worktree at a path that is an empty folder for us.
struct ProcessView {
    /// What its absolute paths are to be read below, or empty when it sees the files as we do.
    QString root;
    /// A path that leads to its working folder itself, whatever its name, or empty where only the name is known.
    QString workingFolder;

    bool operator==(const ProcessView &) const = default;
};

/// Where a process works, and how we reach the files as it sees them.
struct WorkingFolder {
    QString path;
    ProcessView view;

    bool operator==(const WorkingFolder &) const = default;
};

/// How a process holds a file by a handle of its own.
enum class Hold {
    open,
    /// Mapped into its memory, as a library is, also after its descriptor was closed.
    mapped,
    /// A unix socket bound at that path.
    socket,
};

struct HeldFile {
    /// As the process sees it.
    QString path;
    Hold hold = Hold::open;

    bool operator==(const HeldFile &) const = default;
};

/// What the system knows a file or folder by, as a watch for changes names it, or a socket bound by a relative name:
/// no path is kept.
struct WatchedFile {
    /// As `stat` gives it.
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const WatchedFile &) const = default;
};

/// What a process holds in the files besides its working folder and its program.
struct HeldFiles {
    QList<HeldFile> files;
    QList<WatchedFile> watched;
    /// Unix sockets bound by a name relative to the folder the process was in then, which it may have left since: no
    /// path tells where they lie.
    QList<WatchedFile> boundSockets;

    bool operator==(const HeldFiles &) const = default;
};

/// One line of a mount table: where a file system, or a folder of it, is shown.
struct Mount {
    /// The system's number for it, which the status of each file under it names too.
    quint64 id = 0;
    quint64 device = 0;
    /// The folder of its file system that it shows, "/" for all of it.
    QString root;
    /// Where it shows that folder, from the root of the process that reads the table.
    QString point;
    /// For an overlay, the folders that it shows as one, the upper first, each named as its maker named it.
    QStringList layers;
    /// For an overlay with an upper layer, the folder where it readies each change before the change lands there.
    QString workFolder;

    bool operator==(const Mount &) const = default;
};

/// There is no signal here that cannot be caught or undone.
enum class Signal { terminate, stop, resume };

enum class SignalOutcome { sent, gone, anotherProcess, unverifiable, refused };

/// The processes of this machine. Any thread may ask. No answer means "could not be read", never "none".
class Processes
{
public:
    virtual ~Processes() = default;

    /// Every living process, of every user. A zombie is gone.
    virtual std::optional<QList<ProcessRecord>> processTable() = 0;
    /// Every living process, of every user, by what tells it from a later one with the same pid and by nothing more: a
    /// quicker look than `processTable` for a pass that only asks which processes are new.
    virtual std::optional<QList<ProcessIdentity>> processIdentities() = 0;
    virtual std::optional<ProcessRecord> inspect(int pid) = 0;
    /// True only when it is certain that no such process lives.
    virtual bool processIsMissing(int pid) = 0;

    /// What each process uses now. A host that needs two samples for that waits for the second.
    virtual std::optional<QHash<int, ProcessUsage>> usage() = 0;
    /// `usage` together with the whole machine's load, from one reading where the host can.
    virtual MachineSample sample() = 0;
    /// The current user's TCP listeners, once per pid and port, in that order.
    virtual std::optional<QList<ListeningPort>> listeningPorts() = 0;

    /// A pid whose answer cannot be read is left out.
    virtual QHash<int, QString> workingDirectories(const QList<int> &pids) = 0;
    virtual QHash<int, QStringList> processArguments(const QList<int> &pids) = 0;
    /// The files that each process holds open, maps or has bound a socket at, each by its path as the process sees it,
    /// and those that it watches. A pid whose answer cannot be read is left out.
    virtual QHash<int, HeldFiles> heldFiles(const QList<int> &pids) = 0;
    virtual ProcessView viewOf(int pid) = 0;
    /// `workingDirectories` with `viewOf` each, for less than the two cost apart.
    virtual QHash<int, WorkingFolder> workingFolders(const QList<int> &pids) = 0;
    /// The mounts that the process sees. A host without mount namespaces may answer with none.
    virtual std::optional<QList<Mount>> mountsOf(int pid) = 0;
    /// The application or desktop service that the process is a part of, or empty.
    virtual QString owningApp(const ProcessRecord &process) = 0;

    /// Sends the signal only when the pid still is that process.
    virtual SignalOutcome signal(const ProcessIdentity &process, Signal signal) = 0;
};
