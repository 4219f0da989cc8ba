#pragma once

#include "cleanup/DiskGrader.h"
#include "ui/disk/DiskKinds.h"

/// One item of the disk scan as a row or a cell shows it.
struct DiskPageItem {
    /// Its path.
    QString id;
    DiskKind kind = DiskKind::cache;
    QString title;
    QString subtitle;
    quint64 bytes = 0;
    DiskVerdict verdict;
    /// The folder name that can be excluded from scans. Only a build cache has one.
    std::optional<QString> excludeName;
    bool isDirectory = false;
    /// The symbol that stands in for a thumbnail.
    QString fallbackIcon;
    bool isVideo = false;
    qint64 fileCount = 1;
    /// False for a row that is only a figure, with no file behind it.
    bool selectable = true;
};

DiskPageItem diskPageItem(const CacheDirItem &item, const DiskGrader &grader);
DiskPageItem diskPageItem(const AgentSpaceItem &item, const DiskGrader &grader);
DiskPageItem diskPageItem(const ArtifactItem &item, const DiskGrader &grader);
DiskPageItem diskPageItem(const OlderVersionItem &item, const DiskGrader &grader);
DiskPageItem diskPageItem(const ToolCacheItem &item, const DiskGrader &grader);
