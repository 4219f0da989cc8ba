#pragma once

#include "disk/GitFiles.h"

#include <QSet>

namespace DiskReclaimScanner {

/// Whether the folder proves that a tool generated it, by a cache-directory tag or by that tool's state file.
bool generatedCacheMarker(const QString &folder);

/// A proven folder, reached through no link, that Git ignores and tracks nothing in.
bool cacheIsEligible(const Programs &programs, const QString &folder, const QString &root, const GitFiles &git);

/// The eligible folders with an allowed name in the root itself, then those one level down.
QStringList cacheDirs(const Programs &programs, const QString &root, const QSet<QString> &allowed, const GitFiles &git);

} // namespace DiskReclaimScanner
