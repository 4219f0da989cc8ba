#include "disk/Measurement.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "disk/AgentSpaces.h"
#include "disk/PathChecks.h"
#include "disk/RootSizes.h"
#include "disk/ToolStorage.h"
#include "disk/TreeWalk.h"

namespace DiskReclaimScanner {

namespace {

/// Up to these sizes an item is not worth a row.
constexpr quint64 negligibleCacheBytes = 1 << 20;
constexpr quint64 negligibleAgentSpaceBytes = 256 << 10;

struct Target {
    QString path;
    /// Nothing for a root.
    std::optional<QString> root;
    /// For an older copy, the copy that stays.
    std::optional<QString> keptPath;
};

struct Measured {
    TreeWalk walk;
    std::optional<DiskSafetyReceipt> receipt;
};

/// The largest trees come first, so that no core is left with one at the end.
QList<Target> targetsOf(const Places &places, const DiskScanResult &result, const ScanStart &start)
{
    QHash<QString, std::optional<QString>> keptPaths;
    for (const OlderVersionItem &copy : result.olderVersions)
        keptPaths.insert(copy.path, parentPath(copy.path) + u'/' + copy.keptName);
    const QStringList large =
        mapped(result.toolCaches, &ToolCacheItem::path) + mapped(result.caches, &CacheDirItem::path);

    QList<Target> targets;
    QHash<QString, QString> roots = itemRoots(places, result);
    for (const QString &path : large) {
        if (roots.contains(path))
            targets << Target{path, roots.take(path)};
    }
    for (const QString &root : start.rootIdentities.keys())
        targets << Target{root};
    for (const auto &[path, root] : roots.asKeyValueRange())
        targets << Target{path, root, keptPaths.value(path)};
    return targets;
}

SkipMap skipMapOf(const QList<Target> &targets)
{
    SkipMap skipping;
    for (const Target &target : targets) {
        if (const auto identity = fileIdentity(target.path); identity && identity->isFolder())
            skipping.insert({identity->device, identity->inode}, target.path);
    }
    return skipping;
}

/// The root's identity, provided that the item lies safely below it and that it is the folder it was, if that is known.
std::optional<DiskFileIdentity> steadyRoot(const QString &path, const QString &root,
                                           const std::optional<DiskFileIdentity> &earlier)
{
    const auto identity = isSafeDescendant(path, root) ? fileIdentity(root) : std::nullopt;
    return identity && (!earlier || identity->isSameObjectAs(*earlier)) ? identity : std::nullopt;
}

Measured measureItem(const Target &item, const QString &root, const ScanStart &start)
{
    const auto rootIdentity = steadyRoot(item.path, root, start.rootIdentities.value(root));
    if (!rootIdentity)
        return {};
    const TreeWalk walk = fingerprintedWalk(item.path);
    if (!walk.fingerprint || walk.fingerprint->containsRepository || walk.newestChange >= start.startedAt)
        return {walk};

    DiskSafetyReceipt receipt{root, *rootIdentity, walk.fingerprint->identity, walk.fingerprint->digest};
    if (item.keptPath) {
        const auto kept = fileIdentity(*item.keptPath);
        if (!kept || !kept->isRegularFile() || !isSafeDescendant(*item.keptPath, root))
            return {walk};
        receipt.relatedFiles.insert(*item.keptPath, *kept);
    }
    if (!steadyRoot(item.path, root, rootIdentity))
        return {walk};
    return {walk, receipt};
}

QSet<QString> tooSmallPaths(const DiskScanResult &result, const QHash<QString, quint64> &sizes)
{
    QSet<QString> paths;
    const auto collect = [&](const auto &items, quint64 limit) {
        for (const auto &item : items) {
            if (sizes.contains(item.path) && sizes.value(item.path) <= limit)
                paths << item.path;
        }
    };
    collect(result.caches, negligibleCacheBytes);
    collect(result.agentSpaces, negligibleAgentSpaceBytes);
    collect(result.toolCaches, negligibleCacheBytes);
    return paths;
}

void writeSizes(DiskScanResult &result, const QHash<QString, quint64> &sizes)
{
    const auto writeBytesOnDisk = [&](auto &items) {
        for (auto &item : items)
            item.bytes = sizes.value(item.path, item.bytes);
    };
    const auto writeLengths = [&](auto &items) {
        for (auto &item : items) {
            const DiskFileIdentity identity = result.safetyReceipts.value(item.path).identity;
            item.bytes = identity.isFolder() ? sizes.value(item.path) : quint64(std::max<qint64>(identity.size, 0));
        }
    };
    writeBytesOnDisk(result.caches);
    writeBytesOnDisk(result.agentSpaces);
    writeBytesOnDisk(result.toolCaches);
    writeLengths(result.artifacts);
    writeLengths(result.olderVersions);
}

} // namespace

QHash<QString, QString> itemRoots(const Places &places, const DiskScanResult &result)
{
    QHash<QString, QString> roots;
    const auto add = [&](const auto &items, auto rootOf) {
        for (const auto &item : items) {
            if (!roots.contains(item.path))
                roots.insert(item.path, std::invoke(rootOf, item));
        }
    };
    add(result.caches, &CacheDirItem::rootPath);
    add(result.artifacts, &ArtifactItem::rootPath);
    add(result.olderVersions, &OlderVersionItem::rootPath);
    add(result.agentSpaces, [&](const AgentSpaceItem &space) {
        const QString scratch = agentScratchFolder(places);
        return isAtOrUnder(space.path, scratch) ? scratch : agentProjectsFolder(places);
    });
    add(filtered(result.toolCaches, &ToolCacheItem::isActionable),
        [&](const ToolCacheItem &storage) { return toolStorageRoot(places, storage.path); });
    return roots;
}

void measureAndCaptureReceipts(const Places &places, DiskScanResult &result, const ScanStart &start)
{
    const QList<Target> targets = targetsOf(places, result, start);
    const SkipMap skipping = skipMapOf(targets);
    const QList<Measured> answers = concurrentMap(targets, [&](const Target &target) {
        return target.root ? measureItem(target, *target.root, start) : Measured{walk(target.path, skipping)};
    });

    QHash<QString, TreeWalk> rootWalks;
    QHash<QString, quint64> itemSizes;
    QSet<QString> marked;
    QSet<QString> unverified;
    for (qsizetype index = 0; index < targets.size(); ++index) {
        const QString &path = targets[index].path;
        const auto &[walk, receipt] = answers[index];
        result.skippedMounts << walk.mounts;
        if (!targets[index].root) {
            rootWalks.insert(path, walk);
            continue;
        }
        if (walk.bytes && walk.readWhole)
            itemSizes.insert(path, *walk.bytes);
        if (walk.fingerprint && walk.fingerprint->containsKeepMarker)
            marked << path;
        else if (receipt)
            result.safetyReceipts.insert(path, *receipt);
        else
            unverified << path;
    }
    result.rootSizes = composedRootSizes(rootWalks, itemSizes);
    result.skippedMounts.removeDuplicates();
    result.skippedMounts.sort();

    const QSet<QString> tooSmall = tooSmallPaths(result, itemSizes);
    if (const qsizetype count = (unverified - tooSmall).size(); count > 0)
        result.warnings << QString::number(count)
                + u" item(s) changed or could not be fully verified during the disk scan; they were omitted."_s;
    result.removePaths(marked + unverified + tooSmall);
    writeSizes(result, itemSizes);
}

} // namespace DiskReclaimScanner
