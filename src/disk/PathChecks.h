#pragma once

#include <QString>

namespace DiskReclaimScanner {

/// Whether the path exists below the root, a real folder, with no link on the way or at its end.
bool isSafeDescendant(const QString &path, const QString &root);

/// Whether the folder holds an entry of any kind named as one of `repositoryMarkerNames`.
bool hasRepositoryMetadata(const QString &folder);

/// Whether a folder strictly between the root and the item is a repository.
bool hasNestedRepositoryAncestor(const QString &path, const QString &root);

/// What follows the root and its "/".
QString relativeToRoot(const QString &path, const QString &root);

} // namespace DiskReclaimScanner
