#include "scan/ProcessFootprint.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "platform/Processes.h"
#include "scan/FolderIdentities.h"

#include <climits>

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

} // namespace

std::optional<ProcessFootprint> ProcessFootprint::current(const Host &host)
{
    const auto table = host.processes->processTable();
    if (!table)
        return std::nullopt;
    const int ownPID = ::getpid();
    const QList<ProcessRecord> others = filtered(
        *table, [&](const ProcessRecord &record) { return record.pid != ownPID && record.parentPID != ownPID; });
    const QList<ProcessRecord> processes =
        filtered(others, [userID = int(::getuid())](const ProcessRecord &record) { return record.userID == userID; });

    // We ask about ourselves too, so that an empty answer can only be a failure. Another user's processes are asked
    // only so that those we cannot see into are known.
    const QHash<int, QString> folders =
        host.processes->workingDirectories(mapped(others, &ProcessRecord::pid) << ownPID);
    const QHash<int, QStringList> arguments =
        host.processes->processArguments(mapped(processes, &ProcessRecord::pid) << ownPID);
    if (folders.isEmpty() || arguments.isEmpty())
        return std::nullopt;

    ProcessFootprint footprint;
    footprint.unreadableCount = int(std::ranges::count_if(others, [&](const ProcessRecord &record) {
        return !folders.contains(record.pid) && !host.processes->processIsMissing(record.pid);
    }));
    CanonicalPaths canonical;
    for (const ProcessRecord &process : processes) {
        const QString folder = canonical(folders.value(process.pid));
        QStringList paths{canonical(process.executablePath), folder};
        for (const QString &argument : arguments.value(process.pid).mid(0, mostArguments))
            paths << canonical(pathNamedBy(argument, folder));
        paths.removeDuplicates();
        for (const QString &path : std::as_const(paths)) {
            if (!path.isEmpty() && path != u"/")
                footprint.entries.append({process.pid, process.command, path, path == folder});
        }
    }
    return footprint;
}

std::optional<ProcessFootprint::Entry> ProcessFootprint::user(const QString &under) const
{
    const QString folder = normalizedPath(under);
    if (folder == u"/")
        return std::nullopt;
    const auto found =
        std::ranges::find_if(entries, [&](const Entry &entry) { return isAtOrUnder(entry.path, folder); });
    return found == entries.end() ? workingIn(folder) : std::optional(*found);
}

std::optional<ProcessFootprint::Entry> ProcessFootprint::workingIn(const QString &folder) const
{
    const QString canonical = normalizedPath(folder);
    if (canonical.isEmpty() || canonical == u"/")
        return std::nullopt;
    const QList<Entry> workers = filtered(entries, &Entry::isWorkingFolder);
    const auto found =
        std::ranges::find_if(workers, [&](const Entry &entry) { return isAtOrUnder(entry.path, canonical); });
    if (found != workers.end())
        return *found;
    FolderIdentities identities({canonical});
    for (const Entry &entry : workers) {
        if (identities.holding(entry.path))
            return entry;
    }
    return std::nullopt;
}

FolderUsers folderUsersOf(const std::optional<ProcessFootprint> &footprint)
{
    if (!footprint)
        return {};
    FolderUsers folders{.isKnown = true, .unreadableCount = footprint->unreadableCount};
    for (const ProcessFootprint::Entry &entry : filtered(footprint->entries, &ProcessFootprint::Entry::isWorkingFolder))
        folders.users.append({entry.pid, entry.name, entry.path});
    return folders;
}
