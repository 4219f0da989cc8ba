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
    const auto occupies = [&](const ContainerSnapshot &container) {
        return container.isActiveOrPaused() && std::ranges::any_of(container.mountSources, [&](const QString &mount) {
                   return isAtOrUnder(mount, folder) && owns(mount);
               });
    };

    RuntimeScopeSnapshot runtime{
        .id = owner ? *owner : u"project-runtime:"_s + project.id(),
        .listeners = filtered(project.listeners, [&](const auto &process) { return owns(process.filingPath()); }),
        .hasSharedContainerOccupancy = std::ranges::any_of(project.sharedContainers, occupies),
    };
    for (const ContainerSnapshot &container : project.containers) {
        if (owns(container.filingPath()))
            runtime.containers << container;
        else if (owner && occupies(container))
            runtime.hasSharedContainerOccupancy = true;
    }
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
