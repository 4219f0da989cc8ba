#include "scan/ProcessFootprint.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "platform/Processes.h"
#include "scan/MountedFolders.h"

#include <QFile>
#include <QSet>

#include <climits>
#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype mostArguments = 128;

/// The path in "/srv/app", "--root=/srv/app" or "../app/server.js", or empty.
QString pathNamedBy(const QString &argument, const QString &workingFolder)
{
    const QString value = argument.startsWith(u'-') ? argument.section(u'=', 1) : argument;
    if (value.size() >= PATH_MAX || !value.contains(u'/'))
        return {};
    if (value.startsWith(u'/'))
        return value;
    const QString path = workingFolder + u'/' + value;
    return !workingFolder.isEmpty() && entryExists(path) ? path : QString();
}

/// What the system makes up as it goes, where no worktree can lie.
bool isMadeUp(const QString &path)
{
    return path.startsWith(u"/proc/") || path.startsWith(u"/sys/") || path.startsWith(u"/dev/");
}

/// The folder at the path, through every link on the way, or nothing when it is none or cannot be looked at.
std::optional<FolderUsers::Folder> folderAt(const QString &path)
{
    struct stat status;
    if (::stat(QFile::encodeName(path).constData(), &status) != 0 || !S_ISDIR(status.st_mode))
        return std::nullopt;
    return FolderUsers::Folder{quint64(status.st_dev), quint64(status.st_ino)};
}

/// Many processes name the same few paths.
class CanonicalPaths
{
public:
    QString operator()(const QString &path)
    {
        QString &canonical = m_paths[path];
        if (canonical.isEmpty() && path.startsWith(u'/'))
            canonical = normalizedPath(path);
        return canonical;
    }

private:
    QHash<QString, QString> m_paths;
};

FolderUsers::Use useOf(Hold hold)
{
    switch (hold) {
    case Hold::open:
        return FolderUsers::Use::openFile;
    case Hold::mapped:
        return FolderUsers::Use::mappedFile;
    case Hold::socket:
        return FolderUsers::Use::socket;
    }
    return FolderUsers::Use::openFile;
}

/// Reads every process: whole where `readsWhole` says so, else its working folder alone.
std::optional<ProcessFootprint> footprintOf(const Host &host,
                                            const std::function<bool(const ProcessRecord &)> &readsWhole)
{
    using Use = ProcessFootprint::Use;
    const auto table = host.processes->processTable();
    if (!table)
        return std::nullopt;
    const int ownPID = ::getpid();
    const QList<ProcessRecord> others = filtered(
        *table, [&](const ProcessRecord &record) { return record.pid != ownPID && record.parentPID != ownPID; });
    const QHash<int, QString> folders =
        host.processes->workingDirectories(mapped(others, &ProcessRecord::pid) << ownPID);
    // Another user's process whose folders we may read works in them as the user's own do: we may run as root, and a
    // rootless container's processes run as users mapped from the user's own.
    const QList<ProcessRecord> processes = filtered(others, [&, userID = int(::getuid())](const ProcessRecord &record) {
        return record.userID == userID || folders.contains(record.pid);
    });

    QSet<int> whole;
    QList<int> pids;
    for (const ProcessRecord &process : processes) {
        if (readsWhole(process)) {
            whole << process.pid;
            pids << process.pid;
        }
    }
    // We ask about ourselves too, so that an empty answer can only be a failure.
    if (!pids.isEmpty())
        pids << ownPID;
    const QHash<int, QStringList> arguments =
        pids.isEmpty() ? QHash<int, QStringList>() : host.processes->processArguments(pids);
    const QHash<int, HeldFiles> heldFiles = pids.isEmpty() ? QHash<int, HeldFiles>() : host.processes->heldFiles(pids);
    if (folders.isEmpty() || (!pids.isEmpty() && (arguments.isEmpty() || heldFiles.isEmpty())))
        return std::nullopt;

    ProcessFootprint footprint;
    footprint.unreadableCount = int(std::ranges::count_if(others, [&](const ProcessRecord &record) {
        return !folders.contains(record.pid) && !host.processes->processIsMissing(record.pid);
    }));
    CanonicalPaths canonical;
    MountedFolders mounted(*host.processes);
    for (const ProcessRecord &process : processes) {
        footprint.readProcesses.insert(process.pid, process.identity());
        const bool readsEverything = whole.contains(process.pid);
        const auto named = folders.constFind(process.pid);
        if (named == folders.cend() && !readsEverything)
            continue;
        const ProcessView view = host.processes->viewOf(process.pid);
        // Where the process sees other folders than we do, its names are read in its own view.
        const auto spelled = [&](const QString &path) { return view.root.isEmpty() ? canonical(path) : path; };
        QSet<QString> paths;
        const auto add = [&](const QString &path, Use use, const QString &itself = {}) {
            // Our own root holds everything; the root of a sandbox may be a worktree.
            if (path.isEmpty() || (path == u"/" && view.root.isEmpty()) || paths.contains(path) || isMadeUp(path))
                return;
            paths << path;
            footprint.entries.append(
                {process.pid, process.command, path, use, mounted.within(process.pid, view, path, itself)});
        };
        const QString folder = named == folders.cend() ? QString() : spelled(*named);
        add(folder, Use::workingFolder, view.workingFolder);
        if (!readsEverything)
            continue;
        add(spelled(process.executablePath), Use::executable);
        for (const QString &argument : arguments.value(process.pid).mid(0, mostArguments))
            add(spelled(pathNamedBy(argument, folder)), Use::argument);
        // The system names an open file by the path that it took there, without links.
        const HeldFiles held = heldFiles.value(process.pid);
        for (const HeldFile &file : held.files)
            add(file.path, useOf(file.hold));
        for (const WatchedFile &file : held.watched)
            footprint.entries.append({process.pid, process.command, {}, Use::watch, {{file.device, file.inode}}});
        for (const WatchedFile &file : held.boundSockets)
            footprint.entries.append({process.pid, process.command, {}, Use::socket, {{file.device, file.inode}}});
    }
    return footprint;
}

} // namespace

std::optional<ProcessFootprint> ProcessFootprint::current(const Host &host, Reading reading)
{
    return footprintOf(host, [reading](const ProcessRecord &) { return reading == Reading::everything; });
}

std::optional<ProcessFootprint> ProcessFootprint::since(const ProcessFootprint &earlier, const Host &host)
{
    return footprintOf(host, [&](const ProcessRecord &process) {
        const auto read = earlier.readProcesses.constFind(process.pid);
        return read == earlier.readProcesses.cend() || !process.is(*read);
    });
}

std::optional<ProcessFootprint::Entry> ProcessFootprint::user(const QString &folder) const
{
    const QList<Entry> users = usersOf(entries, folder);
    return users.isEmpty() ? std::nullopt : std::optional(users.first());
}

QList<FolderUsers::User> usersOf(const QList<FolderUsers::User> &users, const QString &folder)
{
    const QString canonical = normalizedPath(folder);
    if (canonical.isEmpty() || canonical == u"/")
        return {};
    const auto identity = folderAt(canonical);
    return filtered(users, [&](const FolderUsers::User &user) {
        return isAtOrUnder(user.folder, canonical) || (identity && user.within.contains(*identity));
    });
}

FirstUsers::FirstUsers(QList<FolderUsers::User> users) : m_users(std::move(users))
{
    for (qsizetype index = 0; index < m_users.size(); ++index) {
        for (QString folder = m_users[index].folder; folder.size() > 1; folder = parentPath(folder))
            m_byName.insert(folder, std::min(index, m_byName.value(folder, index)));
        for (const FolderUsers::Folder &folder : std::as_const(m_users[index].within))
            m_byIdentity.insert(folder, std::min(index, m_byIdentity.value(folder, index)));
    }
}

std::optional<FolderUsers::User> FirstUsers::of(const QString &folder) const
{
    const QString canonical = normalizedPath(folder);
    if (canonical.isEmpty() || canonical == u"/")
        return std::nullopt;
    const auto identity = folderAt(canonical);
    const qsizetype byName = m_byName.value(canonical, m_users.size());
    const qsizetype first = std::min(byName, identity ? m_byIdentity.value(*identity, byName) : byName);
    return first < m_users.size() ? std::optional(m_users[first]) : std::nullopt;
}

QString describedUser(const FolderUsers::User &user, const QString &folder)
{
    const QString how = [&] {
        switch (user.use) {
        case FolderUsers::Use::workingFolder:
            return u"works in %1"_s;
        case FolderUsers::Use::executable:
            return u"runs a program from %1"_s;
        case FolderUsers::Use::argument:
            return u"names %1 in its arguments"_s;
        case FolderUsers::Use::openFile:
            return u"holds a file open in %1"_s;
        case FolderUsers::Use::mappedFile:
            return u"maps a file in %1"_s;
        case FolderUsers::Use::socket:
            return u"listens on a socket in %1"_s;
        case FolderUsers::Use::watch:
            return u"watches %1"_s;
        }
        return u"uses %1"_s;
    }();
    return u"%1 %2 (pid %3)"_s.arg(user.name, how.arg(folder), QString::number(user.pid));
}

Watchers::Watchers(const QList<FolderUsers::User> &users)
{
    // A watch names no path, nor does a socket bound by a relative name: only the file that they reach tells.
    for (const FolderUsers::User &user : users) {
        if (user.use != FolderUsers::Use::watch && !user.folder.isEmpty())
            continue;
        for (const FolderUsers::Folder &file : user.within) {
            m_devices << file.device;
            if (!m_byFile.contains(file))
                m_byFile.insert(file, user);
        }
    }
}

std::optional<FolderUsers::User> Watchers::of(const FolderUsers::Folder &file) const
{
    const auto found = m_byFile.constFind(file);
    return found == m_byFile.cend() ? std::nullopt : std::optional(*found);
}

FolderUsers folderUsersOf(const std::optional<ProcessFootprint> &footprint)
{
    if (!footprint)
        return {};
    const auto isWorkingFolder = [](const FolderUsers::User &user) {
        return user.use == FolderUsers::Use::workingFolder;
    };
    return {.isKnown = true,
            .users = filtered(footprint->entries, isWorkingFolder),
            .unreadableCount = footprint->unreadableCount};
}
