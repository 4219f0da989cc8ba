#include "cleanup/WorktreeFolder.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "cleanup/WorktreeState.h"
#include "disk/FossilRepository.h"
#include "disk/Markers.h"
#include "disk/Protection.h"
#include "disk/TreeReader.h"
#include "platform/Trash.h"
#include "scan/MountedFolders.h"

#include <QFile>

#include <algorithm>

namespace {

/// A worktree may lie anywhere, so a keep marker counts in every folder above it.
QString markerSearchTop()
{
    return u"/"_s;
}

/// Whether the entry makes the folder that holds it a repository, bare or not, other than a submodule of the record.
/// Without the record, as for a folder that has just moved, a ".git" file counts for nothing: a submodule's leads to
/// its repository by a relative path, which leads nowhere from the new place.
bool marksForeignRepository(const TreeReader &entry, const WorktreeRecord *record)
{
    if (entry.name() == "HEAD") {
        const QString folder = parentPath(entry.path());
        return entryExists(folder + u"/objects"_s) && entryExists(folder + u"/refs"_s);
    }
    if (entry.relativePath() == ".git" || std::ranges::count(repositoryMarkerNames, entry.name()) == 0)
        return false;
    if (entry.name() != ".git")
        return true;
    if (!record) {
        const auto status = entry.status();
        return !status || status->identity.isFolder();
    }
    return !record->holdsSubmodule(parentPath(entry.path()));
}

/// Git's status says nothing of what it ignores, and that may be somebody's only copy of a repository. Without a
/// record the folder has just moved, and a keep marker that appeared since the first walk counts too. What the
/// watchers watch is met on the way, for a watch names no path.
std::optional<QString> contentsBlocker(const QString &path, const WorktreeRecord *record, const Watchers &watchers)
{
    const QString unreadable = u"Part of its folder could not be read, so it was left alone."_s;
    const auto top = fileStatus(path);
    TreeReader tree(path);
    while (tree.next()) {
        if (marksForeignRepository(tree, record))
            return u"Another worktree or project is inside it (%1), so it was left alone."_s.arg(
                parentPath(tree.path()));
        if (!record && tree.name() == keepMarkerName)
            return u"A .tessarune-keep file appeared in it (%1), so it was left alone."_s.arg(parentPath(tree.path()));
        const auto status = tree.status();
        if (!top || !status)
            return unreadable;
        // A Fossil repository is one file, of any name, and so is the history of one file that RCS keeps.
        if (const auto isRepository = isFossilRepository(tree, status->identity); isRepository != false)
            return isRepository ? u"A Fossil repository is inside it (%1), so it was left alone."_s.arg(tree.path())
                                : unreadable;
        if (status->identity.isRegularFile() && isRcsHistoryName(tree.name()))
            return u"An RCS history is inside it (%1), so it was left alone."_s.arg(tree.path());
        // A mount moves with the folder above it, and emptying the Trash would then empty that volume. A file can be
        // mounted too, and what it shows lies elsewhere.
        if (!status->isOnSameVolumeAs(*top))
            return u"Another volume is mounted inside it (%1), so it was left alone."_s.arg(tree.path());
        if (const auto watcher = watchers.of({status->identity.device, status->identity.inode}))
            return describedUser(*watcher) + u", so it was left alone."_s;
        if (status->identity.isFolder())
            tree.enter();
    }
    return tree.isComplete() ? std::nullopt : std::optional(unreadable);
}

/// A mount point does not move: the rename fails, or the volume would go to a Trash that empties it.
std::optional<QString> mountPointBlocker(const QString &folder)
{
    const auto status = fileStatus(folder);
    const auto above = fileStatus(parentPath(folder));
    if (!status || !above)
        return u"Part of its folder could not be read, so it was left alone."_s;
    if (!status->isOnSameVolumeAs(*above))
        return u"Its folder is a mount point, so it was left alone."_s;
    return std::nullopt;
}

} // namespace

std::optional<QString> folderBlocker(const Host &host, const QString &folder, const WorktreeRecord &record,
                                     const Watchers &watchers)
{
    if (auto blocker = mountPointBlocker(folder))
        return blocker;
    if (auto blocker = unfinishedOperation(record.gitFolder()))
        return blocker;
    if (auto blocker = contentsBlocker(folder, &record, watchers))
        return blocker;
    return overlookedChange(host.programs, folder);
}

std::optional<QString> linkBlocker(const QString &path)
{
    const auto identity = fileIdentity(path);
    if (identity && identity->isLink())
        return u"The path Git records for it is a link to %1, so it was left alone."_s.arg(QFile::symLinkTarget(path));
    return std::nullopt;
}

bool worktreeIsProtected(const QString &path, const Protection &protection)
{
    return protection.protectionReason(path, markerSearchTop()).has_value();
}

Result<WorktreeRecord> clearedForTrash(const Host &host, const ProjectSnapshot &project, const QString &path,
                                       const QStringList &protectedPaths, const Watchers &watchers)
{
    if (const auto blocker = linkBlocker(path))
        return Failure{*blocker};
    // A record names a canonical path, so none is found once a link has taken the place of any part of this one.
    const auto record = WorktreeRecord::find(project, path);
    if (!record || !record->describes(path))
        return Failure{u"The worktree changed since the scan, so it was left alone."_s};
    if (const auto reason = Protection(protectedPaths, host.places.home).deepProtectionReason(path, markerSearchTop()))
        return Failure{*reason};
    // The move fails where no Trash can take the folder, so nothing may promise it.
    if (const auto trash = host.trash->canMoveToTrash(path); !trash) {
        return Failure{
            u"Its drive has no Trash that Velk Zeduv can move it to (%1), so it was left alone."_s.arg(trash.error())};
    }
    if (const auto blocker = folderBlocker(host, path, *record, watchers))
        return Failure{*blocker};
    if (const auto blocker = record->dropBlocker(host.programs))
        return Failure{*blocker};
    return *record;
}

std::optional<QString> movedContentsBlocker(const QString &path, const Watchers &watchers)
{
    return contentsBlocker(path, nullptr, watchers);
}

std::optional<QString> watchBlocker(const QString &path, const Watchers &watchers)
{
    const auto top = fileStatus(path);
    if (!top || !watchers.watchOn(top->identity.device))
        return std::nullopt;
    TreeReader tree(path);
    while (tree.next()) {
        const auto status = tree.status();
        if (!status)
            continue;
        if (const auto watcher = watchers.of({status->identity.device, status->identity.inode}))
            return describedUser(*watcher) + u", so it was left alone."_s;
        if (status->identity.isFolder() && status->isOnSameVolumeAs(*top))
            tree.enter();
    }
    return std::nullopt;
}

std::optional<QString> overlayBlocker(const Host &host, const QString &folder, const QString &formerPath)
{
    MountedFolders mounted(*host.processes);
    for (const QString &path : {folder, formerPath}) {
        if (path.isEmpty())
            continue;
        const auto overlays = mounted.overlaysOver(path);
        if (!overlays)
            return u"Velk Zeduv could not read what is mounted, so it was left alone."_s;
        if (!overlays->isEmpty())
            return u"An overlay mounted at %1 uses it, so it was left alone."_s.arg(overlays->first().point);
    }
    return std::nullopt;
}
