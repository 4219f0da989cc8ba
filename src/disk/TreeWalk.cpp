#include "disk/TreeWalk.h"

#include "disk/FossilRepository.h"
#include "disk/Markers.h"
#include "disk/TreeDigest.h"
#include "disk/TreeReader.h"

#include <algorithm>
#include <climits>

namespace DiskReclaimScanner {

namespace {

constexpr qsizetype mostFingerprintedEntries = 199'999;

/// Adds up a tree and shows every entry that counts to `visit`, which ends the walk by answering false.
/// False when some part of the tree was left unseen.
template<typename Visit>
bool measure(const QString &path, const FileStatus &start, const SkipMap &skipping, TreeWalk &answer,
             SharedFiles &counted, Visit visit)
{
    answer.bytes = start.bytesOnDisk;
    answer.newestChange = start.identity.changed;
    answer.readWhole = true;
    if (!start.identity.isFolder())
        return true;

    bool sawEveryEntry = true;
    TreeReader tree(path);
    while (tree.next()) {
        const auto status = tree.status();
        if (!status) {
            sawEveryEntry = false;
            continue;
        }
        const DiskFileIdentity &identity = status->identity;
        const HardLink key{identity.device, identity.inode};
        const bool isFolder = identity.isFolder();
        if (isFolder && !status->isOnSameVolumeAs(start)) {
            answer.mounts << tree.path();
            continue;
        }
        if (isFolder && skipping.contains(key)) {
            answer.skipped << skipping.value(key);
            continue;
        }

        answer.newestChange = std::max(answer.newestChange, identity.changed);
        const bool isShared = !isFolder && status->linkCount > 1;
        if (!isShared || !counted.contains(key))
            *answer.bytes += status->bytesOnDisk;
        if (isShared)
            counted.insert(key, status->bytesOnDisk);
        if (!visit(tree, identity)) {
            answer.readWhole = false;
            return false;
        }
        if (isFolder)
            tree.enter();
    }
    answer.readWhole = sawEveryEntry && tree.isComplete();
    return answer.readWhole && answer.mounts.isEmpty();
}

} // namespace

TreeWalk walk(const QString &path, const SkipMap &skipping)
{
    SharedFiles counted;
    return walk(path, counted, skipping);
}

TreeWalk walk(const QString &path, SharedFiles &sharedFiles, const SkipMap &skipping)
{
    TreeWalk answer;
    if (const auto start = fileStatus(path)) {
        measure(path, *start, skipping, answer, sharedFiles,
                [](const TreeReader &, const DiskFileIdentity &) { return true; });
    }
    return answer;
}

TreeWalk fingerprintedWalk(const QString &path, const Watchers &watchers)
{
    const auto start = fileStatus(path);
    if (!start)
        return {};
    // Where nothing is watched on the volume, the walk looks for no watch.
    const bool mayMeetWatch = watchers.watchOn(start->identity.device);
    const auto watcherOf = [&](const DiskFileIdentity &identity) {
        return mayMeetWatch ? watchers.of({identity.device, identity.inode}) : std::nullopt;
    };
    if (const auto watcher = watcherOf(start->identity))
        return {.watch = MetWatch{*watcher, MetWatch::On::path}};

    Fingerprint fingerprint{.identity = start->identity};
    TreeDigest digest;
    digest.add({}, start->identity);
    bool isProvable = start->identity.isFolder() || start->identity.isRegularFile();
    qsizetype entryCount = 0;
    std::optional<MetWatch> watch;
    const auto prove = [&](const TreeReader &entry, const DiskFileIdentity &identity) {
        if (const auto watcher = watcherOf(identity)) {
            watch = {*watcher, identity.isFolder() ? MetWatch::On::folderInside : MetWatch::On::fileInside};
            return false;
        }
        // What no path can name, nobody can have reviewed.
        isProvable &= entry.relativePath().size() < PATH_MAX
            && (identity.isRegularFile() || identity.isFolder() || identity.isLink());
        if (!isProvable)
            return true;
        fingerprint.containsRepository |= std::ranges::count(repositoryMarkerNames, entry.name()) > 0
            || (identity.isRegularFile() && isRcsHistoryName(entry.name()))
            || isFossilRepository(entry, identity) != false;
        fingerprint.containsKeepMarker |= entry.name() == keepMarkerName;
        digest.add(entry.relativePath(), identity);
        return ++entryCount <= mostFingerprintedEntries;
    };

    TreeWalk answer;
    SharedFiles counted;
    const bool isWhole = measure(path, *start, {}, answer, counted, prove);
    if (watch)
        return {.watch = watch};
    if (entryCount > mostFingerprintedEntries)
        return {};
    const auto text = digest.finish();
    if (isWhole && isProvable && text && fileIdentity(path) == start->identity) {
        fingerprint.digest = *text;
        answer.fingerprint = fingerprint;
    }
    return answer;
}

} // namespace DiskReclaimScanner
