#include "model/UsageFigures.h"

namespace {

void clearFigures(QList<ProcessListener> &processes)
{
    for (ProcessListener &process : processes) {
        process.cpuPercent = 0;
        process.residentMemoryBytes = 0;
        process.nice = 0;
        process.state = process.isStopped() ? u"T"_s : QString();
    }
}

void clearFigures(QList<ContainerSnapshot> &containers)
{
    for (ContainerSnapshot &container : containers) {
        container.cpuPercent = 0;
        container.residentMemoryBytes = 0;
    }
}

SnapshotScanResult withoutFigures(SnapshotScanResult snapshot)
{
    for (ProjectSnapshot &project : snapshot.projects) {
        clearFigures(project.listeners);
        clearFigures(project.containers);
        clearFigures(project.sharedContainers);
    }
    clearFigures(snapshot.unownedListeners);
    clearFigures(snapshot.unownedContainers);
    return snapshot;
}

bool hasFigures(const ProjectSnapshot &project)
{
    return !project.listeners.isEmpty() || !project.containers.isEmpty() || !project.sharedContainers.isEmpty();
}

} // namespace

bool differOnlyInFigures(const SnapshotScanResult &earlier, const SnapshotScanResult &later)
{
    return withoutFigures(earlier) == withoutFigures(later);
}

void renewFigures(QList<WorkspaceRow> &rows, const SnapshotScanResult &snapshot)
{
    const ProjectSnapshot *project = nullptr;
    // By position, because a loop over the list would copy it even when no row changes.
    for (qsizetype position = 0; position < rows.size(); ++position) {
        if (!hasFigures(rows.at(position).project))
            continue;
        WorkspaceRow &row = rows[position];
        if (!project || project->id() != row.project.id())
            project = snapshot.project(row.project.id());
        row.project = *project;
        if (!row.runtime.listeners.isEmpty() || !row.runtime.containers.isEmpty())
            row.runtime = row.worktree ? project->runtime(*row.worktree) : project->unassignedRuntime();
    }
}
