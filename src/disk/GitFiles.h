#pragma once

#include "platform/Programs.h"

#include <QByteArrayList>

namespace DiskReclaimScanner {

/// Git's view of one root.
struct GitFiles {
    /// Outside a repository everything counts as untracked. Where Git's view is unverified, nothing does.
    enum class State { unverified, notRepository, listed };

    State state = State::unverified;
    /// Paths relative to the root, sorted. Ignored files are in neither list.
    QByteArrayList untracked;
    QByteArrayList tracked;

    bool isUntracked(const QString &relativePath) const;
    bool hasNoTrackedFiles(const QString &relativePath) const;
};

GitFiles gitFiles(const Programs &programs, const QString &root);

/// True only when Git answers that it ignores the folder.
bool gitIgnoresFolder(const Programs &programs, const QString &root, const QString &relativePath);

} // namespace DiskReclaimScanner
