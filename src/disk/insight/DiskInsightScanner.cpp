#include "disk/insight/DiskInsightScanner.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Parallel.h"
#include "base/Paths.h"
#include "disk/insight/HardLinks.h"
#include "disk/insight/LaunchAgentInspector.h"
#include "disk/insight/PresentFacts.h"
#include "disk/insight/ToolingScan.h"
#include "scan/ProcessFootprint.h"

#include <QStorageInfo>

namespace {

WorktreeStorage storageOf(const ProjectSnapshot &project, const WorktreeSnapshot &worktree)
{
    return {
        .path = worktree.path,
        .projectName = project.name,
        .branch = worktree.branch,
        .isMainCheckout = worktree.isMainCheckout,
        .mergedInto = worktree.mergedInto,
        .modifiedCount = worktree.modifiedFileCount,
        .untrackedCount = worktree.untrackedFileCount,
        .cacheFolderCount = worktree.cacheFolderCount(),
        .unpushedCount = worktree.unpushedCommitCount,
        .lastCommitAt = worktree.lastCommitAt,
    };
}

QList<WorktreeStorage> worktreeStorage(const QList<ProjectSnapshot> &projects, FolderSizes &sizes, QStringList &notes)
{
    QList<WorktreeStorage> worktrees;
    for (const ProjectSnapshot &project : projects) {
        for (const WorktreeSnapshot &worktree : project.worktrees) {
            if (!worktree.pathExists || worktree.isPrunable)
                continue;
            worktrees << storageOf(project, worktree);
            if (!worktree.hasExactPath()) {
                notes << u"%1: the path of the worktree %2 is not valid UTF-8, so it was neither measured nor read, "
                         "and it never counts as safe to remove."_s.arg(project.name, readablePath(worktree.path));
            }
        }
    }
    // Its walk would measure the folder whose name is the repaired text.
    const auto exact = filtered(mapped(worktrees, &WorktreeStorage::path), isExactPath);
    const auto measured = sizes.of(exact);
    // A size that somebody else measured says nothing of links, so such a tree is looked at for them again.
    const QStringList linked = filtered(exact, [&](const QString &path) { return sizes.mayHoldLinkedFiles(path); });
    const auto shared = sharedFiles(linked);
    for (WorktreeStorage &worktree : worktrees) {
        if (const qsizetype index = exact.indexOf(worktree.path); index >= 0)
            worktree.bytes = measured[index];
        if (const qsizetype index = linked.indexOf(worktree.path); index >= 0)
            worktree.sharedFiles = shared[index];
    }
    std::ranges::stable_sort(worktrees, std::greater(),
                             [](const WorktreeStorage &worktree) { return worktree.bytes.value_or(0); });
    return worktrees;
}

void addPullRequests(DiskInsightReport &report, const PullRequestStates &states)
{
    for (WorktreeStorage &worktree : report.worktrees) {
        if (states.byWorktreePath.contains(worktree.path))
            worktree.pullRequest = states.byWorktreePath[worktree.path];
    }
    report.notes << states.notes;
}

} // namespace

DiskInsightReport DiskInsightScanner::scan(const Host &host, const Request &request)
{
    DiskInsightReport report{.scannedAt = request.now};
    if (const QStorageInfo volume(host.places.home); volume.isValid() && volume.isReady()) {
        report.freeBytes = std::max<qint64>(volume.bytesAvailable(), 0);
        report.capacityBytes = std::max<qint64>(volume.bytesTotal(), 0);
    }

    // This comes first, or the programs that we start in the worktrees could be taken for their users.
    const auto footprint = ProcessFootprint::current(host, ProcessFootprint::Reading::workingFolders);
    FolderSizes sizes(request.knownSizes, request.knownMounts);
    PullRequestStates pullRequests;
    QStringList unreadPaths;
    Parallel::run({
        [&] {
            report.worktrees = worktreeStorage(request.projects, sizes, unreadPaths);
            checkTrash(report.worktrees, request.trashRefusal);
        },
        [&] { pullRequests = PullRequestStates::of(host, request.projects, request.allowNetwork); },
        [&] { report.docker = DockerDiskUsage::read(host, DockerDiskUsage::DataFolder::measure); },
        [&] { report.tooling = toolingHolders(host.places, sizes); },
        [&] { report.launchAgents = LaunchAgentInspector::problems(host); },
    });
    report.notes << unreadPaths;
    setUsers(report, folderUsersOf(footprint));
    addPullRequests(report, pullRequests);
    report.skippedMounts = sizes.skippedMounts();
    return report;
}
