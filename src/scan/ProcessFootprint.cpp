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

/// A process that a pass takes in: whole, or by its working folder alone.
struct Taken {
    int pid = 0;
    QString command;
    QString executablePath;
    bool isWhole = true;
};

/// Adds what the processes use: everything of one taken whole, and the working folder alone of the rest. `folders` has
/// ours too, so that an empty answer can only be a failure. False when the processes could not be read.
bool addUses(const Host &host, const QList<Taken> &taken, const QHash<int, WorkingFolder> &folders,
             ProcessFootprint &footprint)
{
    using Use = ProcessFootprint::Use;
    QList<int> pids = mapped(filtered(taken, &Taken::isWhole), &Taken::pid);
    // We ask about ourselves too, so that an empty answer can only be a failure.
    if (!pids.isEmpty())
        pids << ::getpid();
    const QHash<int, QStringList> arguments =
        pids.isEmpty() ? QHash<int, QStringList>() : host.processes->processArguments(pids);
    const QHash<int, HeldFiles> heldFiles = pids.isEmpty() ? QHash<int, HeldFiles>() : host.processes->heldFiles(pids);
    if (folders.isEmpty() || (!pids.isEmpty() && (arguments.isEmpty() || heldFiles.isEmpty())))
        return false;

    CanonicalPaths canonical;
    MountedFolders mounted(*host.processes);
    for (const Taken &process : taken) {
        const auto named = folders.constFind(process.pid);
        if (named == folders.cend() && !process.isWhole)
            continue;
        const ProcessView view = named == folders.cend() ? host.processes->viewOf(process.pid) : named->view;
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
        const QString folder = named == folders.cend() ? QString() : spelled(named->path);
        add(folder, Use::workingFolder, view.workingFolder);
        if (!process.isWhole)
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
    return true;
}

/// Takes in the process as a pass that has its record and working folder does: ourselves and our direct children are
/// left out, and another user's process whose folders we may read works in them as the user's own do, since we may
/// run as root, and a rootless container's processes run as users mapped from the user's own.
void take(const ProcessRecord &process, const QHash<int, WorkingFolder> &folders, bool isWhole, QList<Taken> &taken,
          ProcessFootprint &footprint)
{
    using Reading = ProcessFootprint::Seen::Reading;
    const int ownPID = ::getpid();
    if (process.pid == ownPID || process.parentPID == ownPID) {
        footprint.seenProcesses.insert(process.pid, {process.identity(), Reading::leftOut});
    } else if (process.userID == int(::getuid()) || folders.contains(process.pid)) {
        taken.append({process.pid, process.command, process.executablePath, isWhole});
        footprint.seenProcesses.insert(process.pid, {process.identity(), Reading::read, process.command});
    } else {
        footprint.seenProcesses.insert(process.pid, {process.identity(), Reading::unreadable});
    }
}

} // namespace

std::optional<ProcessFootprint> ProcessFootprint::current(const Host &host, Reading reading)
{
    const auto table = host.processes->processTable();
    if (!table)
        return std::nullopt;
    const QHash<int, WorkingFolder> folders =
        host.processes->workingFolders(mapped(*table, &ProcessRecord::pid) << ::getpid());
    ProcessFootprint footprint;
    QList<Taken> taken;
    for (const ProcessRecord &process : *table)
        take(process, folders, reading == Reading::everything, taken, footprint);
    footprint.unreadableCount = int(std::ranges::count_if(footprint.seenProcesses, [&](const Seen &seen) {
        return seen.reading != Seen::Reading::leftOut && !folders.contains(seen.identity.pid)
            && !host.processes->processIsMissing(seen.identity.pid);
    }));
    return addUses(host, taken, folders, footprint) ? std::optional(std::move(footprint)) : std::nullopt;
}

std::optional<ProcessFootprint> ProcessFootprint::since(const ProcessFootprint &earlier, const Host &host)
{
    // Telling a process from a later one with its pid costs far less than its whole record, which only a process not
    // seen before needs.
    const auto living = host.processes->processIdentities();
    if (!living)
        return std::nullopt;
    ProcessFootprint footprint;
    QHash<int, const Seen *> known;
    QList<int> pids;
    for (const ProcessIdentity &process : *living) {
        const auto seen = earlier.seenProcesses.constFind(process.pid);
        const bool isKnown = seen != earlier.seenProcesses.cend() && process.is(seen->identity);
        if (isKnown && seen->reading == Seen::Reading::leftOut)
            footprint.seenProcesses.insert(process.pid, *seen);
        else
            pids << process.pid;
        if (isKnown)
            known.insert(process.pid, &*seen);
    }
    const QHash<int, WorkingFolder> folders = host.processes->workingFolders(QList(pids) << ::getpid());
    QList<Taken> taken;
    for (const int pid : std::as_const(pids)) {
        const Seen *const seen = known.value(pid);
        if (seen && seen->reading == Seen::Reading::read) {
            taken.append({pid, seen->command, {}, false});
            footprint.seenProcesses.insert(pid, *seen);
            continue;
        }
        // One whose folders could not be read before is read whole once they can be: it may have become the user's.
        if (seen && !folders.contains(pid)) {
            footprint.seenProcesses.insert(pid, *seen);
            ++footprint.unreadableCount;
            continue;
        }
        const auto record = host.processes->inspect(pid);
        if (!record && !host.processes->processIsMissing(pid))
            return std::nullopt;
        if (record)
            take(*record, folders, true, taken, footprint);
        if (record && footprint.seenProcesses.value(pid).reading == Seen::Reading::unreadable)
            ++footprint.unreadableCount;
    }
    return addUses(host, taken, folders, footprint) ? std::optional(std::move(footprint)) : std::nullopt;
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
