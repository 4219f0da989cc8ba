#pragma once

#include "base/Locked.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

/// Measures what nobody has measured yet, and remembers the mount points at which it stopped. Any thread may ask.
class FolderSizes
{
public:
    FolderSizes(QHash<QString, quint64> knownSizes, QStringList knownMounts);

    /// The bytes on disk of each path, in their order. Nothing for one that cannot be measured.
    QList<std::optional<quint64>> of(const QStringList &paths);

    /// Sorted, once each.
    QStringList skippedMounts() const;

    /// False only for a path that it walked and found no file with another name in: one whose size it was given, or
    /// could not measure, may hold some.
    bool mayHoldLinkedFiles(const QString &path) const;

private:
    const QHash<QString, quint64> m_knownSizes;
    Locked<QStringList> m_mounts;
    /// What it walked whole, and found no file with more names than one in.
    Locked<QSet<QString>> m_withoutLinkedFiles;
};
