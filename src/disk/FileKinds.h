#pragma once

#include "disk/DiskItems.h"

namespace DiskReclaimScanner {

struct NameParts {
    QString stem;
    /// In lower case. Empty when the name has no dot, or only its first character is one.
    QString extension;
};

NameParts splitFileName(const QString &name);

/// The kind of artifact that a file of this name is, if any.
std::optional<ArtifactCategory> artifactCategory(const QString &name);

/// Whether a folder of this name is one document or program, whose files must stay together.
bool isPackageName(const QString &name);

} // namespace DiskReclaimScanner
