#include "model/ProjectSnapshot.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"

namespace {

/// The runtime of the worktree at `owner`, or with no owner the runtime outside all worktrees.
RuntimeScopeSnapshot runtimeOwnedBy(const ProjectSnapshot &project, const std::optional<QString> &owner)
{
    const QString &folder = owner ? *owner : project.rootPath;
    const auto owns = [&](const QString &path) {
        return (!owner || isAtOrUnder(path, folder)) && project.owningWorktreePath(path) == owner;
    };
    const auto mountsItsFolder = [&](const ContainerSnapshot &container) {
        return std::ranges::any_of(container.mountSources,
                                   [&](const QString &mount) { return isAtOrUnder(mount, folder) && owns(mount); });
    };
    // Only a worktree is reached from above: what a project runs outside its worktrees has no folder of its own.
    const auto reaches = [&](const ContainerSnapshot &container) {
        return owner && container.reachesFromAbove(folder);
    };

    RuntimeScopeSnapshot runtime{
        .id = owner ? *owner : u"project-runtime:"_s + project.id(),
        .listeners = filtered(project.listeners, [&](const auto &process) { return owns(process.filingPath()); }),
    };
    const auto occupy = [&](const ContainerSnapshot &container) {
        if (!container.isActiveOrPaused())
            return;
        if (mountsItsFolder(container))
            runtime.hasSharedContainerOccupancy = true;
        else if (reaches(container) && runtime.containerAbove.isEmpty())
            runtime.containerAbove = container.name;
    };
    for (const ContainerSnapshot &container : project.sharedContainers)
        occupy(container);
    for (const ContainerSnapshot &container : project.containers) {
        if (owns(container.filingPath()))
            runtime.containers << container;
        else if (owner)
            occupy(container);
    }
    runtime.hasSharedContainerOccupancy = runtime.hasSharedContainerOccupancy || !runtime.containerAbove.isEmpty();
    return runtime;
}

} // namespace

const WorktreeSnapshot *ProjectSnapshot::worktreeAt(const QString &path) const
{
    return findBy(worktrees, &WorktreeSnapshot::path, path);
}

std::optional<QString> ProjectSnapshot::owningWorktreePath(const QString &path) const
{
    std::optional<QString> owner;
    for (const WorktreeSnapshot &worktree : worktrees) {
        if (isAtOrUnder(path, worktree.path) && (!owner || worktree.path.size() > owner->size()))
            owner = worktree.path;
    }
    return owner;
}

RuntimeScopeSnapshot ProjectSnapshot::runtime(const WorktreeSnapshot &worktree) const
{
    return runtimeOwnedBy(*this, worktree.path);
}

RuntimeScopeSnapshot ProjectSnapshot::unassignedRuntime() const
{
    return runtimeOwnedBy(*this, std::nullopt);
}

bool ProjectSnapshot::hasRuntime() const
{
    return wholeRuntime().isOccupied() || std::ranges::any_of(sharedContainers, &ContainerSnapshot::isActiveOrPaused);
}
