#include "disk/DiskScanRoot.h"

#include "base/Paths.h"
#include "model/Formatters.h"
#include "model/ProjectSnapshot.h"

QList<DiskScanRoot> diskScanRoots(const QList<ProjectSnapshot> &projects)
{
    QList<DiskScanRoot> roots;
    for (const ProjectSnapshot &project : projects) {
        if (project.worktrees.isEmpty())
            roots << DiskScanRoot{project.rootPath, project.name, abbreviatedPath(project.rootPath)};
        for (const WorktreeSnapshot &worktree : project.worktrees) {
            if (worktree.pathExists && !worktree.isPrunable)
                roots << DiskScanRoot{worktree.path, project.name,
                                      worktree.isMainCheckout ? abbreviatedPath(worktree.path) : worktree.branch};
        }
    }
    return roots;
}

const DiskScanRoot *owningRoot(const QList<DiskScanRoot> &roots, const QString &path)
{
    const DiskScanRoot *owner = nullptr;
    for (const DiskScanRoot &root : roots) {
        if (isAtOrUnder(path, root.path) && (!owner || root.path.size() > owner->path.size()))
            owner = &root;
    }
    return owner;
}
