#pragma once

#include "disk/DiskItems.h"
#include "platform/Places.h"

namespace DiskReclaimScanner {

/// Where the coding agent keeps its scratch folders, and its transcripts: one folder a project in each.
QString agentScratchFolder(const Places &places);
QString agentProjectsFolder(const Places &places);

/// The two places at which a space of the project with this name may lie.
QStringList agentSpaceLocations(const Places &places, const QString &matchPath);

/// The scratch folders, then the folders of tool results.
QList<AgentSpaceItem> agentWorkspaces(const Places &places);

/// The time from a chat's first line to its latest.
struct AgentSession {
    QDateTime start;
    QDateTime end;

    /// Whether a file of this time was written during the chat, give or take ten minutes.
    bool covers(const QDateTime &time) const;
};

/// One for each transcript of the root.
QList<AgentSession> agentSessionWindows(const Places &places, const QString &root);

} // namespace DiskReclaimScanner
