#include "disk/insight/FolderSizes.h"

#include "base/Lists.h"
#include "base/Parallel.h"
#include "disk/TreeWalk.h"

namespace {

constexpr int parallelWalks = 6;

} // namespace

FolderSizes::FolderSizes(QHash<QString, quint64> knownSizes, QStringList knownMounts)
    : m_knownSizes(std::move(knownSizes)), m_mounts(std::move(knownMounts))
{
}

QList<std::optional<quint64>> FolderSizes::of(const QStringList &paths)
{
    return Parallel::map(paths, parallelWalks, [this](const QString &path) -> std::optional<quint64> {
        if (m_knownSizes.contains(path))
            return m_knownSizes[path];
        const auto walked = DiskReclaimScanner::walk(path);
        m_mounts.with([&](QStringList &mounts) { mounts += walked.mounts; });
        return walked.bytes;
    });
}

QStringList FolderSizes::skippedMounts() const
{
    return sortedUnique(m_mounts.value());
}
