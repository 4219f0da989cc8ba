#include "disk/DiskScanResult.h"

#include "base/Lists.h"
#include "base/Paths.h"

QHash<QString, quint64> DiskScanResult::itemSizes() const
{
    QHash<QString, quint64> sizes;
    const auto add = [&](const auto &items) {
        for (const auto &item : items)
            sizes.insert(item.path, item.bytes);
    };
    add(caches);
    add(agentSpaces);
    add(artifacts);
    add(olderVersions);
    add(filtered(toolCaches, &ToolCacheItem::isActionable));
    return sizes;
}

quint64 DiskScanResult::totalBytes() const
{
    return bytesCountedOnce(itemSizes());
}

void DiskScanResult::removePaths(const QSet<QString> &paths)
{
    const auto isRemoved = [&](const auto &item) { return paths.contains(item.path); };
    caches.removeIf(isRemoved);
    agentSpaces.removeIf(isRemoved);
    artifacts.removeIf(isRemoved);
    olderVersions.removeIf(isRemoved);
    toolCaches.removeIf(isRemoved);
    for (const QString &path : paths)
        safetyReceipts.remove(path);
}

void DiskScanResult::removeRoots(const QSet<QString> &rootPaths)
{
    QSet<QString> paths;
    const auto collect = [&](const auto &items) {
        for (const auto &item : items) {
            if (rootPaths.contains(item.rootPath))
                paths << item.path;
        }
    };
    collect(caches);
    collect(artifacts);
    collect(olderVersions);
    removePaths(paths);
    for (const QString &root : rootPaths)
        rootSizes.remove(root);
}

quint64 bytesCountedOnce(const QHash<QString, quint64> &sizes)
{
    quint64 total = 0;
    for (const auto &[path, bytes] : sizes.asKeyValueRange()) {
        if (!liesInsideAny(path, sizes))
            total += bytes;
    }
    return total;
}
