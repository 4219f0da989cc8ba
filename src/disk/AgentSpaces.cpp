#include "disk/AgentSpaces.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "disk/AgentKey.h"
#include "disk/TreeReader.h"

#include <QFileInfo>

#include <unistd.h>

namespace DiskReclaimScanner {

namespace {

constexpr auto sessionMargin = 600s;

QStringList entryNames(const QString &folder)
{
    QStringList names;
    for (TreeReader entries(folder); entries.next();) {
        if (entries.hasTextPath())
            names << lastPathComponent(entries.path());
    }
    return names;
}

QString scratchPath(const Places &places, const QString &name)
{
    return agentScratchFolder(places) + u'/' + name;
}

QString toolResultsPath(const Places &places, const QString &name)
{
    return agentProjectsFolder(places) + u'/' + name + u"/tool-results"_s;
}

/// The project's key read back as a path, as far as that can be done.
QString displayForm(const QString &name, const QString &home)
{
    if (!name.startsWith(u'-'))
        return name;
    const bool isInHome = agentKey(name + u'/').startsWith(agentKey(home + u'/'));
    QString path = isInHome ? u'~' + name.mid(home.size()) : name;
    return path.replace(u'-', u'/');
}

/// Anybody can create a folder of that name in the temporary folder.
bool ownsScratchFolder(const Places &places)
{
    const auto status = fileStatus(agentScratchFolder(places));
    return status && status->identity.isFolder() && status->ownerID == ::getuid();
}

} // namespace

QString agentScratchFolder(const Places &places)
{
    return places.temporary + u"/claude-"_s + QString::number(::getuid());
}

QString agentProjectsFolder(const Places &places)
{
    return places.home + u"/.claude/projects"_s;
}

QStringList agentSpaceLocations(const Places &places, const QString &matchPath)
{
    return {scratchPath(places, matchPath), toolResultsPath(places, matchPath)};
}

QList<AgentSpaceItem> agentWorkspaces(const Places &places)
{
    QList<AgentSpaceItem> spaces;
    if (ownsScratchFolder(places)) {
        for (const QString &name : entryNames(agentScratchFolder(places)))
            spaces << AgentSpaceItem{scratchPath(places, name), u"Claude scratchpad"_s, displayForm(name, places.home),
                                     name};
    }
    for (const QString &name : entryNames(agentProjectsFolder(places))) {
        if (const QString path = toolResultsPath(places, name); QFileInfo::exists(path))
            spaces << AgentSpaceItem{path, u"Claude tool-result blobs"_s, displayForm(name, places.home), name};
    }
    return spaces;
}

bool AgentSession::covers(const QDateTime &time) const
{
    return start.addSecs(-sessionMargin.count()) <= time && time <= end.addSecs(sessionMargin.count());
}

QList<AgentSession> agentSessionWindows(const Places &places, const QString &root)
{
    const QString projects = normalizedPath(agentProjectsFolder(places));
    const QString key = agentKey(root);
    QList<AgentSession> sessions;
    for (const QString &name : entryNames(projects)) {
        if (agentKey(name) != key)
            continue;
        for (TreeReader transcripts(projects + u'/' + name); transcripts.next();) {
            const auto status = transcripts.name().ends_with(".jsonl") ? transcripts.status() : std::nullopt;
            if (!status)
                continue;
            // Without a birth time the chat is known to have been open only when it last wrote.
            const DiskFileIdentity &file = status->identity;
            const FileTime start = std::min(file.born.value_or(file.modified), file.modified);
            sessions << AgentSession{start.dateTime(), file.modified.dateTime()};
        }
    }
    return sessions;
}

} // namespace DiskReclaimScanner
