#pragma once

#include "disk/GitFiles.h"

#include <QSet>

namespace DiskReclaimScanner {

/// Whether the folder proves that a tool generated it, by a cache-directory tag or by that tool's state file.
bool generatedCacheMarker(const QString &folder);

/// A proven folder, reached through no link, that Git ignores and tracks nothing in.
bool cacheIsEligible(const Programs &programs, const QString &folder, const QString &root, const GitFiles &git);

/// The eligible folders with a cache name in the root itself, then those one level down. A name that the user
/// switched off is neither offered nor searched, whether it is one of our cache names or not.
QStringList cacheDirs(const Programs &programs, const QString &root, const QSet<QString> &ignored, const GitFiles &git);

} // namespace DiskReclaimScanner
