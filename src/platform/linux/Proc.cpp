#include "platform/linux/Proc.h"

#include "base/FileDescriptor.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Parallel.h"
#include "base/Paths.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/sock_diag.h>
#include <linux/unix_diag.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileDescriptor openFolder(const QString &path)
{
    return FileDescriptor(::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

/// The file at which each unix socket of our network namespace is bound, by the socket's inode. /proc/net/unix gives
/// only the name that the socket was bound by, which may be relative to a folder that nothing tells any more.
std::optional<QHash<quint64, WatchedFile>> boundUnixSocketFiles()
{
    const FileDescriptor diagnostics(::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG));
    struct {
        nlmsghdr header;
        unix_diag_req request;
    } question{.header = {.nlmsg_len = sizeof question,
                          .nlmsg_type = SOCK_DIAG_BY_FAMILY,
                          .nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP},
               .request = {.sdiag_family = AF_UNIX, .udiag_states = ~0U, .udiag_show = UDIAG_SHOW_VFS}};
    if (!diagnostics || ::send(diagnostics.get(), &question, sizeof question, 0) != ssize_t(sizeof question))
        return std::nullopt;
    QHash<quint64, WatchedFile> files;
    alignas(nlmsghdr) char answer[32768];
    for (;;) {
        const ssize_t size = ::recv(diagnostics.get(), answer, sizeof answer, 0);
        if (size <= 0)
            return std::nullopt;
        auto left = quint32(size);
        for (auto *header = reinterpret_cast<nlmsghdr *>(answer); NLMSG_OK(header, left);
             header = NLMSG_NEXT(header, left)) {
            if (header->nlmsg_type == NLMSG_DONE)
                return files;
            if (header->nlmsg_type == NLMSG_ERROR)
                return std::nullopt;
            const auto *socket = static_cast<const unix_diag_msg *>(NLMSG_DATA(header));
            auto length = quint32(header->nlmsg_len - NLMSG_LENGTH(sizeof *socket));
            for (auto *attribute = reinterpret_cast<const rtattr *>(socket + 1); RTA_OK(attribute, length);
                 attribute = RTA_NEXT(attribute, length)) {
                if (attribute->rta_type != UNIX_DIAG_VFS)
                    continue;
                const auto *file = static_cast<const unix_diag_vfs *>(RTA_DATA(attribute));
                files.insert(socket->udiag_ino, {deviceFromKernel(file->udiag_vfs_dev), file->udiag_vfs_ino});
            }
        }
    }
}

/// The process has ended, or the system hides other users' processes. Any other error leaves a hole in what we know.
bool meansOutOfSight(int error)
{
    return error == ENOENT || error == ESRCH || error == EACCES || error == EPERM;
}

/// The folder keeps the process's user even when the files in it are given to root.
Result<int, int> ownerOf(int proc, int pid)
{
    struct stat folder;
    if (::fstatat(proc, QByteArray::number(pid).constData(), &folder, 0) != 0)
        return Failure{errno};
    return int(folder.st_uid);
}

Result<ProcStat, int> readStat(int proc, int pid, Proc::Owners owners = Proc::Owners::read)
{
    const FileDescriptor file(::openat(proc, (QByteArray::number(pid) + "/stat").constData(), O_RDONLY | O_CLOEXEC));
    char text[2048];
    const ssize_t size = file ? ::read(file.get(), text, sizeof text) : -1;
    if (size <= 0)
        return Failure{size == 0 ? ESRCH : errno};
    auto stat = parseProcStat({text, size});
    if (!stat)
        return Failure{EBADMSG};
    if (owners == Proc::Owners::leftOut)
        return std::move(*stat);
    const auto owner = ownerOf(proc, pid);
    if (!owner)
        return Failure{owner.error()};
    stat->userID = *owner;
    return std::move(*stat);
}

std::optional<QHash<quint64, int>> listeningSockets()
{
    const auto read = [](const QString &path) { return parseListeningSockets(readFile(path).value_or(QByteArray())); };
    auto ports = read(u"/proc/net/tcp"_s);
    const QString version6 = u"/proc/net/tcp6"_s;
    if (!ports || !entryExists(version6))
        return ports;
    const auto more = read(version6);
    if (!more)
        return std::nullopt;
    ports->insert(*more);
    return ports;
}

/// The inodes of the sockets that a process has open.
std::optional<QList<quint64>> socketsOf(int pid)
{
    constexpr QByteArrayView prefix = "socket:[";
    const QString path = Proc::path(pid, u"fd");
    const FileDescriptor folder = openFolder(path);
    const auto files = folder ? Proc::numberedEntries(path) : std::nullopt;
    if (!files)
        return meansOutOfSight(errno) ? std::optional(QList<quint64>()) : std::nullopt;

    QList<quint64> inodes;
    for (const int file : *files) {
        char text[40];
        const ssize_t size = ::readlinkat(folder.get(), QByteArray::number(file).constData(), text, sizeof text);
        const QByteArrayView target(text, std::max<ssize_t>(size, 0));
        if (target.startsWith(prefix) && target.endsWith(']'))
            inodes << target.sliced(prefix.size()).chopped(1).toULongLong();
    }
    return inodes;
}

/// The kernel marks the name of a file that is gone, unless a file of the marked name is there.
QString withoutDeletedMark(const QString &path)
{
    constexpr QStringView deleted = u" (deleted)";
    return path.endsWith(deleted) && !entryExists(path) ? path.chopped(deleted.size()) : path;
}

} // namespace

QString Proc::path(int pid, QStringView entry)
{
    return u"/proc/%1/%2"_s.arg(QString::number(pid), entry);
}

std::optional<QList<int>> Proc::numberedEntries(const QString &folder)
{
    const std::unique_ptr<DIR, int (*)(DIR *)> listing(::opendir(QFile::encodeName(folder).constData()), ::closedir);
    if (!listing)
        return std::nullopt;
    QList<int> numbers;
    for (;;) {
        errno = 0;
        const dirent *const entry = ::readdir(listing.get());
        if (!entry)
            return errno == 0 ? std::optional(numbers) : std::nullopt;
        bool isNumber = false;
        const int number = QByteArrayView(static_cast<const char *>(entry->d_name)).toInt(&isNumber);
        if (isNumber)
            numbers << number;
    }
}

std::optional<ProcStat> Proc::stat(int pid)
{
    const auto stat = readStat(openFolder(u"/proc"_s).get(), pid);
    return stat ? std::optional(*stat) : std::nullopt;
}

std::optional<QList<ProcStat>> Proc::allStats(Owners owners)
{
    const FileDescriptor proc = openFolder(u"/proc"_s);
    const auto pids = numberedEntries(u"/proc"_s);
    // The list of another PID namespace may well hold some other process under our number, but there "self" is not it.
    char self[16] = {};
    if (!pids || !pids->contains(::getpid()) || ::readlink("/proc/self", self, sizeof self - 1) <= 0
        || QByteArrayView(static_cast<const char *>(self)) != QByteArray::number(::getpid()))
        return std::nullopt;

    // Each read keeps the kernel busy for some microseconds, and a machine runs hundreds of processes.
    std::vector<std::optional<ProcStat>> read(size_t(pids->size()));
    std::atomic<bool> failed = false;
    Parallel::forEach(pids->size(), Proc::readers, [&](qsizetype index) {
        auto stat = readStat(proc.get(), pids->at(index), owners);
        if (!stat && !meansOutOfSight(stat.error()))
            failed = true;
        else if (stat && !stat->hasEnded())
            read[size_t(index)] = std::move(*stat);
    });
    if (failed)
        return std::nullopt;
    QList<ProcStat> stats;
    stats.reserve(pids->size());
    for (std::optional<ProcStat> &stat : read) {
        if (stat)
            stats << std::move(*stat);
    }
    return stats;
}

std::optional<QString> Proc::link(int pid, QStringView entry)
{
    char text[PATH_MAX];
    const ssize_t size = ::readlink(QFile::encodeName(path(pid, entry)).constData(), text, sizeof text);
    if (size <= 0)
        return std::nullopt;
    // A folder whose name is not valid UTF-8 must not be taken for the one whose name is the repaired text.
    return withoutDeletedMark(decodedPath(QByteArrayView(text, size)));
}

std::optional<QString> Proc::BoundSockets::pathOf(int pid, quint64 inode)
{
    // A socket is bound in the network namespace of the process that made it, and only that one's table shows it.
    const QString space = link(pid, u"ns/net").value_or(QString::number(pid));
    auto table = m_tables.constFind(space);
    if (table == m_tables.cend())
        table = m_tables.insert(space, parseBoundUnixSockets(readFile(path(pid, u"net/unix")).value_or(QByteArray())));
    if (!*table)
        return std::nullopt;
    const auto found = (*table)->constFind(inode);
    return found == (*table)->cend() ? QString() : decodedPath(*found);
}

std::optional<WatchedFile> Proc::BoundSockets::fileOf(int pid, quint64 inode)
{
    // The kernel's diagnostics answer for the namespace of the socket that asks them.
    if (link(pid, u"ns/net") != link(::getpid(), u"ns/net"))
        return std::nullopt;
    if (!m_files)
        m_files = boundUnixSocketFiles();
    if (!*m_files)
        return std::nullopt;
    const auto found = (*m_files)->constFind(inode);
    return found == (*m_files)->cend() ? std::nullopt : std::optional(*found);
}

std::optional<HeldFiles> Proc::heldFiles(int pid, BoundSockets &sockets)
{
    constexpr QStringView socketPrefix = u"socket:[";
    const auto files = numberedEntries(path(pid, u"fd"));
    const auto maps = files ? readFile(path(pid, u"maps")) : std::nullopt;
    if (!files || !maps)
        return std::nullopt;
    HeldFiles held;
    for (const int file : *files) {
        const auto target = link(pid, u"fd/%1"_s.arg(file));
        if (!target)
            continue;
        if (target->startsWith(u'/')) {
            held.files.append({*target, Hold::open});
        } else if (*target == u"anon_inode:inotify") {
            held.watched << parseInotifyWatches(readFile(path(pid, u"fdinfo/%1"_s.arg(file))).value_or(QByteArray()));
        } else if (target->startsWith(socketPrefix) && target->endsWith(u']')) {
            const quint64 inode = target->sliced(socketPrefix.size()).chopped(1).toULongLong();
            const auto bound = sockets.pathOf(pid, inode);
            if (!bound)
                return std::nullopt;
            if (!bound->isEmpty())
                held.files.append({*bound, Hold::socket});
            else if (const auto file = sockets.fileOf(pid, inode))
                held.boundSockets << *file;
        }
    }
    // What was mapped stays there after its descriptor is closed, as a library does.
    for (const QByteArray &mapped : parseMappedPaths(*maps))
        held.files.append({withoutDeletedMark(decodedPath(mapped)), Hold::mapped});
    return held;
}

ProcessView Proc::view(int pid)
{
    return view(pid, link(::getpid(), u"ns/mnt"));
}

ProcessView Proc::view(int pid, const std::optional<QString> &ours)
{
    // Another mount namespace can show other folders under the same names, and so can another root.
    const bool seesAsWeDo = ours && ours == link(pid, u"ns/mnt") && link(pid, u"root") == u"/"_s;
    return {seesAsWeDo ? QString() : path(pid, u"root"), path(pid, u"cwd")};
}

std::optional<QStringList> Proc::arguments(int pid)
{
    const QStringList arguments = parseCommandLine(readFile(path(pid, u"cmdline")).value_or(QByteArray()));
    return arguments.isEmpty() ? std::nullopt : std::optional(arguments);
}

QString Proc::controlGroup(int pid)
{
    return parseControlGroup(readFile(path(pid, u"cgroup")).value_or(QByteArray()));
}

std::optional<QList<ListeningPort>> Proc::listeningPorts()
{
    const FileDescriptor proc = openFolder(u"/proc"_s);
    const auto ports = listeningSockets();
    const auto pids = numberedEntries(u"/proc"_s);
    if (!proc || !ports || !pids)
        return std::nullopt;

    QList<ListeningPort> listeners;
    if (ports->isEmpty())
        return listeners;
    for (const int pid : *pids) {
        if (const auto owner = ownerOf(proc.get(), pid); owner && *owner != int(::getuid()))
            continue;
        const auto inodes = socketsOf(pid);
        if (!inodes)
            return std::nullopt;
        for (const quint64 inode : *inodes) {
            if (ports->contains(inode))
                listeners.append({pid, ports->value(inode)});
        }
    }
    return sortedUnique(listeners);
}

double Proc::seconds(quint64 ticks)
{
    static const auto ticksPerSecond = double(::sysconf(_SC_CLK_TCK));
    return double(ticks) / ticksPerSecond;
}

std::optional<double> Proc::secondsSinceBoot()
{
    bool isNumber = false;
    const double seconds = readFile(u"/proc/uptime"_s).value_or(QByteArray()).split(' ').first().toDouble(&isNumber);
    return isNumber ? std::optional(seconds) : std::nullopt;
}

std::optional<Proc::Boot> Proc::Boot::current()
{
    constexpr QByteArrayView key = "\nbtime ";
    const QByteArray text = readFile(u"/proc/stat"_s).value_or(QByteArray());
    const qsizetype line = text.indexOf(key);
    if (line < 0)
        return std::nullopt;

    // The user may have moved to another time zone since the last pass.
    ::tzset();
    Boot boot;
    boot.m_time = text.sliced(line + key.size()).split('\n').first().toLongLong();
    boot.m_identifier =
        QString::fromLatin1(readFile(u"/proc/sys/kernel/random/boot_id"_s).value_or(QByteArray()).trimmed());
    return boot;
}

QString Proc::Boot::startTime(const ProcStat &process) const
{
    // By hand, because strftime follows the locale and QDateTime is slow.
    constexpr const char *days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    constexpr const char *months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const auto time = std::time_t(m_time + qint64(seconds(process.startTicks)));
    std::tm local;
    if (!::localtime_r(&time, &local))
        return {};
    char text[80];
    const int size =
        std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d %d", days[local.tm_wday], months[local.tm_mon],
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_year + 1900);
    return QString::fromLatin1(text, size);
}

QString Proc::Boot::startStamp(const ProcStat &process) const
{
    return m_identifier.isEmpty() ? QString() : m_identifier + u':' + QString::number(process.startTicks);
}
