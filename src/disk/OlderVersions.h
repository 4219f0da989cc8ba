#pragma once

#include "disk/DiskItems.h"

namespace DiskReclaimScanner {

/// A file name without its signs of being a copy, in lower case.
struct VersionKey {
    QString stem;
    QString ext;
    /// The name carried such a sign.
    bool marker = false;

    bool operator==(const VersionKey &) const = default;
};

VersionKey versionKey(QString name);

/// All but the newest of each group of copies in one folder, largest first.
QList<OlderVersionItem> olderVersions(const QList<VersionCandidate> &candidates);

} // namespace DiskReclaimScanner
