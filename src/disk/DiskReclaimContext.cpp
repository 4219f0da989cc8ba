#include "disk/DiskReclaimContext.h"

#include "base/Paths.h"
#include "disk/AgentKey.h"
#include "model/AppSettings.h"
#include "model/SnapshotScanResult.h"

namespace {

QSet<QString> occupiedRootPaths(const SnapshotScanResult &snapshot, const QList<DiskScanRoot> &roots)
{
    QSet<QString> occupied;
    const auto occupyOwnerOf = [&](const QString &path) {
        if (const DiskScanRoot *root = owningRoot(roots, path))
            occupied << root->path;
    };

    for (const ProjectSnapshot &project : snapshot.projects) {
        if (project.worktrees.isEmpty() && project.hasRuntime())
            occupied << project.rootPath;
        for (const WorktreeSnapshot &worktree : project.worktrees) {
            if (project.runtime(worktree).isOccupied())
                occupied << worktree.path;
        }
    }
    for (const ProcessListener &listener : snapshot.allListeners())
        occupyOwnerOf(listener.filingPath());
    for (const ContainerSnapshot &container :
         filtered(snapshot.allContainers(), &ContainerSnapshot::isActiveOrPaused)) {
        occupyOwnerOf(container.workingDirectory);
        for (const QString &source : container.mountSources) {
            occupyOwnerOf(source);
            for (const DiskScanRoot &root : roots) {
                if (isAtOrUnder(root.path, source))
                    occupied << root.path;
            }
        }
    }
    return occupied;
}

} // namespace

DiskReclaimContext diskReclaimContext(const SnapshotScanResult &snapshot,
                                      const std::optional<QSet<QString>> &runningApplications,
                                      const AppSettings &settings)
{
    QSet<QString> owners;
    for (const QString &application : runningApplications.value_or(QSet<QString>()))
        owners << application.toLower();
    for (const ProcessListener &listener : snapshot.allListeners())
        owners << listener.command.toLower();

    const QList<DiskScanRoot> roots = diskScanRoots(snapshot.projects);
    return {
        .roots = roots,
        .occupiedRootPaths = occupiedRootPaths(snapshot, roots),
        .activeAgentSlugs = activeAgentSlugs(snapshot),
        .runningToolOwners = owners,
        .evidenceIsComplete = snapshot.cleanupEvidenceIsComplete() && runningApplications.has_value(),
        .ignoredCacheNames = settings.diskIgnoredCacheNames,
        .protectedPaths = settings.diskProtectedPaths,
    };
}
