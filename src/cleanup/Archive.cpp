#include "cleanup/Archive.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "platform/Rename.h"

#include <QFile>

#include <algorithm>
#include <filesystem>

#include <sys/stat.h>

namespace {

/// The linked worktrees that exist, then the project's own folder. One that lies inside another moves with that one.
QStringList foldersToMove(const ProjectSnapshot &project)
{
    QStringList folders;
    for (const WorktreeSnapshot &worktree : project.worktrees) {
        if (!worktree.isMainCheckout && worktree.pathExists && worktree.path != project.rootPath)
            folders << worktree.path;
    }
    if (entryExists(project.rootPath))
        folders << project.rootPath;
    return filtered(folders, [&](const QString &folder) {
        return std::ranges::none_of(
            folders, [&](const QString &other) { return other != folder && isAtOrUnder(folder, other); });
    });
}

bool holdsAnotherProject(const QString &folder, const ProjectSnapshot &project, const SnapshotScanResult &snapshot)
{
    const auto liesInside = [&](const WorktreeSnapshot &worktree) {
        return worktree.pathExists && isAtOrUnder(worktree.path, folder);
    };
    return std::ranges::any_of(snapshot.projects, [&](const ProjectSnapshot &other) {
        return other.id() != project.id()
            && (isAtOrUnder(other.rootPath, folder) || std::ranges::any_of(other.worktrees, liesInside));
    });
}

std::optional<dev_t> deviceOf(const QString &path)
{
    struct stat status;
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? std::optional(status.st_dev) : std::nullopt;
}

/// All that would stop the move halfway, or take along what nobody reviewed.
std::optional<QString> folderBlocker(const QString &folder, const QString &archive, const ProjectSnapshot &project,
                                     const SnapshotScanResult &snapshot)
{
    if (!entryExists(folder) || normalizedPath(folder) != folder)
        return u"Project no longer matches the reviewed state"_s;
    if (holdsAnotherProject(folder, project, snapshot))
        return u"Another project is inside %1, so nothing was moved."_s.arg(folder);
    if (isAtOrUnder(archive, folder))
        return u"The archive folder would lie inside %1, so nothing was moved."_s.arg(folder);
    if (deviceOf(folder) != deviceOf(entryExists(archive) ? archive : parentPath(archive)))
        return u"%1 is on another volume than the archive folder, so nothing was moved."_s.arg(folder);
    return std::nullopt;
}

/// Under its own name, or the first free one of "name-2", "name-3"…
std::error_code moveInto(const QString &archive, const QString &folder)
{
    const QString destination = archive + u'/' + lastPathComponent(folder);
    std::error_code error = renameWithoutReplacing(folder, destination);
    for (int number = 2; error == std::errc::file_exists; ++number)
        error = renameWithoutReplacing(folder, destination + u'-' + QString::number(number));
    return error;
}

MassActionStatus moveAll(const QStringList &folders, const QString &archive, const QString &rootPath)
{
    std::error_code error;
    std::filesystem::create_directories(QFile::encodeName(archive).toStdString(), error);
    if (error)
        return MassActionStatus::failure(u"Could not create %1: %2"_s.arg(archive, errorText(error.value())));

    int moved = 0;
    for (const QString &folder : folders) {
        error = moveInto(archive, folder);
        if (error && folder == rootPath) {
            return MassActionStatus::failure(u"Moved %1 but could not move the project folder. %2"_s.arg(
                counted(moved, u"worktree folder"_s), errorText(error.value())));
        }
        if (error) {
            return MassActionStatus::failure(u"Stopped after moving %1: could not move %2. %3"_s.arg(
                counted(moved, u"folder"_s), folder, errorText(error.value())));
        }
        ++moved;
    }
    return MassActionStatus::success(
        u"moved %1 into %2. Nothing was deleted. To restore, move it back and run git worktree repair."_s.arg(
            counted(moved, u"folder"_s), archive));
}

} // namespace

MassActionStatus archiveProject(const MassAction::ArchiveProject &step, const SnapshotScanResult &snapshot)
{
    const ProjectSnapshot *const project = snapshot.project(step.projectID);
    if (!project || project->rootPath != step.rootPath)
        return MassActionStatus::failure(u"Project no longer matches the reviewed state"_s);
    if (project->hasRuntime())
        return MassActionStatus::failure(u"Something from this project is still running. Stop it first."_s);
    if (std::ranges::any_of(project->worktrees, &WorktreeSnapshot::isLocked))
        return MassActionStatus::failure(u"A worktree of this project is locked in Git, so nothing was moved."_s);

    const QString archive = archiveFolderOf(step.rootPath);
    const QStringList folders = foldersToMove(*project);
    for (const QString &folder : folders) {
        if (const auto blocker = folderBlocker(folder, archive, *project, snapshot))
            return MassActionStatus::failure(*blocker);
    }
    return moveAll(folders, archive, step.rootPath);
}

QString archiveFolderOf(const QString &rootPath)
{
    return standardizedPath(parentPath(rootPath) + u"/_archived"_s);
}
