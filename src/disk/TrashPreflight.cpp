#include "disk/TrashPreflight.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "disk/AgentKey.h"
#include "disk/AgentSpaces.h"
#include "disk/CacheFolders.h"
#include "disk/Measurement.h"
#include "disk/PathChecks.h"
#include "disk/Protection.h"
#include "disk/ToolStorage.h"
#include "disk/TreeWalk.h"
#include "scan/ProcessFootprint.h"

namespace DiskReclaimScanner {

namespace {

using Refusal = std::optional<QString>;

/// One item with all that it is checked against.
struct Review {
    const Host &host;
    const QString &path;
    const DiskSafetyReceipt &receipt;
    const DiskScanResult &priorScan;
    const DiskReclaimContext &context;
    const ProcessFootprint &footprint;

    template<typename Item>
    const Item *itemIn(const QList<Item> &items) const
    {
        return findBy(items, &Item::path, path);
    }
};

bool liesInReviewedRoot(const QString &path, const DiskSafetyReceipt &receipt)
{
    const auto root = fileIdentity(receipt.rootPath);
    return isSafeDescendant(path, receipt.rootPath) && root && root->isSameObjectAs(receipt.rootIdentity);
}

bool isOccupied(const Review &review)
{
    const QString root = normalizedPath(review.receipt.rootPath);
    const QString item = normalizedPath(review.path);
    return std::ranges::any_of(review.context.occupiedRootPaths, [&](const QString &entry) {
        const QString folder = normalizedPath(entry);
        return folder == root || isAtOrUnder(folder, item) || isAtOrUnder(item, folder);
    });
}

bool keptCopyIsIntact(const DiskSafetyReceipt &receipt, const GitFiles &git)
{
    const auto isIntact = [&](const QString &path) {
        return isSafeDescendant(path, receipt.rootPath) && fileIdentity(path) == receipt.relatedFiles.value(path)
            && git.isUntracked(relativeToRoot(path, receipt.rootPath));
    };
    return !receipt.relatedFiles.isEmpty() && std::ranges::all_of(receipt.relatedFiles.keys(), isIntact);
}

Refusal gitRefusal(const Review &review)
{
    const QString &root = review.receipt.rootPath;
    const QString relativePath = relativeToRoot(review.path, root);
    const GitFiles git = gitFiles(review.host.programs, root);
    if (git.state == GitFiles::State::unverified)
        return u"Git tracking could not be verified. Nothing was moved."_s;
    if (!git.hasNoTrackedFiles(relativePath))
        return u"The selection now contains Git-tracked files."_s;

    if (review.itemIn(review.priorScan.caches)) {
        const auto isIgnored = [&](QStringView name) { return review.context.ignoredCacheNames.contains(name); };
        if (std::ranges::any_of(QStringView(relativePath).split(u'/'), isIgnored)
            || !cacheIsEligible(review.host.programs, review.path, root, git))
            return u"This folder no longer has verified generated-cache metadata and Git exclusion."_s;
    } else if (review.receipt.identity.isRegularFile() && !git.isUntracked(relativePath)) {
        return u"The file is no longer an eligible untracked file."_s;
    }
    if (review.itemIn(review.priorScan.olderVersions) && !keptCopyIsIntact(review.receipt, git))
        return u"The newer sibling that was to be kept changed or disappeared. Scan again."_s;
    return std::nullopt;
}

Refusal projectItemRefusal(const Review &review)
{
    const QString &root = review.receipt.rootPath;
    if (!findBy(review.context.roots, &DiskScanRoot::path, root))
        return u"The reviewed project or worktree is no longer in the current scan."_s;
    if (isOccupied(review))
        return u"A process, a paused server or an open agent chat now uses this project."_s;
    if (const auto user = review.footprint.user(root))
        return u"%1 is running from this project right now (pid %2)."_s.arg(user->name, QString::number(user->pid));
    if (hasNestedRepositoryAncestor(review.path, root))
        return u"A nested repository now owns this item. Scan that repository separately."_s;
    return gitRefusal(review);
}

Refusal agentSpaceRefusal(const Review &review, const AgentSpaceItem &space)
{
    if (!agentSpaceLocations(review.host.places, space.matchPath).contains(space.path))
        return u"The agent workspace no longer matches a known storage location."_s;
    if (review.context.activeAgentSlugs.contains(agentKey(space.matchPath)))
        return u"An agent session is using this workspace."_s;
    return std::nullopt;
}

Refusal toolStorageRefusal(const Review &review, const ToolCacheItem &storage)
{
    const QList<ToolCacheItem> candidates = toolCandidates(review.host.places);
    const ToolCacheItem *known = review.itemIn(candidates);
    if (!known || known->kind != storage.kind || known->owners != storage.owners)
        return u"The selection is not a recognized tool storage location."_s;
    const auto isRunning = [&](const QString &owner) {
        return review.context.runningToolOwners.contains(owner.toLower());
    };
    if (std::ranges::any_of(storage.owners, isRunning))
        return u"The owning tool is currently running."_s;
    return std::nullopt;
}

Refusal kindRefusal(const Review &review)
{
    const DiskScanResult &scan = review.priorScan;
    if (review.itemIn(scan.caches) || review.itemIn(scan.artifacts) || review.itemIn(scan.olderVersions))
        return projectItemRefusal(review);
    if (const AgentSpaceItem *space = review.itemIn(scan.agentSpaces))
        return agentSpaceRefusal(review, *space);
    if (const ToolCacheItem *storage = review.itemIn(scan.toolCaches); storage && storage->isActionable())
        return toolStorageRefusal(review, *storage);
    return u"The selection is not an actionable item from the reviewed scan."_s;
}

/// What a watch that the walk met says of the item.
QString watchedPart(MetWatch::On on)
{
    switch (on) {
    case MetWatch::On::path:
        return u"this item"_s;
    case MetWatch::On::folderInside:
        return u"a folder in this item"_s;
    case MetWatch::On::fileInside:
        return u"a file in this item"_s;
    }
    return u"this item"_s;
}

/// Why the item's tree keeps it: it is not what was reviewed, or a process watches what lies in it, as a dev server
/// watches a package. Only this walk meets such a watch, for a watch names no path.
Refusal contentsRefusal(const QString &path, const DiskSafetyReceipt &receipt, const Watchers &watchers)
{
    const QString changed = u"The selected contents changed since review. Scan again before moving them."_s;
    if (!liesInReviewedRoot(path, receipt))
        return changed;
    const TreeWalk walk = fingerprintedWalk(path, watchers);
    if (walk.watch)
        return describedUser(walk.watch->watcher, watchedPart(walk.watch->on)) + u'.';
    const auto &fingerprint = walk.fingerprint;
    if (!fingerprint || fingerprint->identity != receipt.identity || fingerprint->digest != receipt.treeDigest)
        return changed;
    return std::nullopt;
}

} // namespace

std::optional<QString> rejectionReason(const Host &host, const QString &path, const DiskScanResult &priorScan,
                                       const DiskReclaimContext &context)
{
    const auto footprint = context.evidenceIsComplete ? ProcessFootprint::current(host) : std::nullopt;
    if (!footprint)
        return u"Velk Zeduv could not tell what is running there."_s;

    const auto receipt = priorScan.safetyReceipts.constFind(path);
    if (receipt == priorScan.safetyReceipts.cend()
        || itemRoots(host.places, priorScan).value(path) != receipt->rootPath)
        return u"This item has no verified receipt from the reviewed disk scan."_s;
    if (!liesInReviewedRoot(path, *receipt) || fileIdentity(path) != receipt->identity)
        return u"The item or its root was replaced or changed after review. Scan again."_s;
    if (auto reason =
            Protection(context.protectedPaths, host.places.home).deepProtectionReason(path, receipt->rootPath))
        return reason;
    if (auto refusal = kindRefusal({host, path, *receipt, priorScan, context, *footprint}))
        return refusal;
    return contentsRefusal(path, *receipt, Watchers(footprint->entries));
}

} // namespace DiskReclaimScanner
