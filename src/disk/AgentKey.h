#pragma once

#include <QSet>
#include <QString>

struct SnapshotScanResult;

/// The name that an agent gives the folders it keeps for a project: the path with everything but ASCII letters and
/// digits written "-". Put both sides of a comparison through it.
QString agentKey(QString pathOrName);

/// The keys of the folders in which an agent chat is open, and of the roots that hold those folders.
QSet<QString> activeAgentSlugs(const SnapshotScanResult &snapshot);
