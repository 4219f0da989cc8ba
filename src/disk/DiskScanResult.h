#pragma once

#include "disk/DiskItems.h"
#include "platform/FileStatus.h"

#include <QHash>
#include <QSet>

/// The proof of what was reviewed, checked again before the item moves to the Trash.
struct DiskSafetyReceipt {
    QString rootPath;
    DiskFileIdentity rootIdentity;
    DiskFileIdentity identity;
    QString treeDigest;
    /// For an older copy, the copy that stays.
    QHash<QString, DiskFileIdentity> relatedFiles;
};

/// One disk scan. It lives in memory only.
struct DiskScanResult {
    QList<CacheDirItem> caches;
    QList<AgentSpaceItem> agentSpaces;
    QList<ArtifactItem> artifacts;
    QList<ToolCacheItem> toolCaches;
    QDateTime scannedAt;
    QHash<QString, quint64> rootSizes;
    QList<OlderVersionItem> olderVersions;
    QHash<QString, DiskSafetyReceipt> safetyReceipts;
    QStringList warnings;
    /// Other volumes that were met and not entered.
    QStringList skippedMounts;

    /// The size of every item that can be moved, by its path.
    QHash<QString, quint64> itemSizes() const;
    quint64 totalBytes() const;

    /// Drops the items with exactly these paths, and their receipts.
    void removePaths(const QSet<QString> &paths);
    /// Drops these roots with the project items found in them.
    void removeRoots(const QSet<QString> &rootPaths);
};

/// The sum of sizes by path, without those that lie inside another of the paths.
quint64 bytesCountedOnce(const QHash<QString, quint64> &sizes);
