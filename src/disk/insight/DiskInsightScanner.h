#pragma once

#include "disk/insight/DiskInsightReport.h"
#include "disk/insight/PullRequestStates.h"

namespace DiskInsightScanner {

struct Request {
    QList<ProjectSnapshot> projects;
    /// What the caller has just measured, by path, and the mount points that it did not cross.
    QHash<QString, quint64> knownSizes;
    QStringList knownMounts;
    /// Whether GitHub may be asked about pull requests. Whoever lets us fetch from remotes lets us ask GitHub.
    bool allowNetwork = false;
    QDateTime now;
};

/// Blocks, and writes nothing but the cache of pull requests. What it cannot establish stays open or becomes a note.
DiskInsightReport scan(const Host &host, const Request &request);

} // namespace DiskInsightScanner
