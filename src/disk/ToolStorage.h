#pragma once

#include "disk/DiskItems.h"
#include "platform/Places.h"

namespace DiskReclaimScanner {

/// Every place that we know developer tools and agents to store things in, whether it exists or not.
QList<ToolCacheItem> toolCandidates(const Places &places);

/// Those that exist.
QList<ToolCacheItem> toolCaches(const Places &places);

/// The folder against which such a place is verified: the home, unless the user moved the place's base out of it.
QString toolStorageRoot(const Places &places, const QString &path);

} // namespace DiskReclaimScanner
