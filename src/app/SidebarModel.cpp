#include "app/SidebarModel.h"

#include "app/DashboardModel.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "store/AppState.h"
#include "ui/worktrees/ReadableSize.h"
#include "update/Updater.h"

namespace {

constexpr qsizetype mostProjectsCollapsed = 6;

QString smartScanFigure(const CleanupPlan &plan)
{
    if (plan.totalBytes > 0)
        return readableSize(plan.totalBytes);
    return plan.items.isEmpty() ? QString() : QString::number(plan.items.size());
}

/// Tool storage and older versions do not count.
QString diskFigure(const std::optional<DiskScanResult> &scan)
{
    if (!scan)
        return {};
    const quint64 bytes = summed(scan->caches, &CacheDirItem::bytes) + summed(scan->agentSpaces, &AgentSpaceItem::bytes)
        + summed(scan->artifacts, &ArtifactItem::bytes);
    return bytes > 0 ? readableSize(bytes) : QString();
}

QList<SidebarRowModel> sectionRows(const AppState &state, AppSection shown)
{
    const QList<WorkspaceRow> rows = state.rows();
    const auto runningCount = std::ranges::count_if(rows, &RuntimeScopeSnapshot::isLive, &WorkspaceRow::runtime);
    const auto worktreeCount = std::ranges::count_if(rows, [](const WorkspaceRow &row) { return bool(row.worktree); });
    const auto row = [&](AppSection section, const QString &symbol, const QString &trailing) {
        return SidebarRowModel{.id = symbol,
                               .target = section,
                               .title = sectionTitle(state, section),
                               .symbol = symbol,
                               .trailing = trailing,
                               .isLive = section == AppSection::monitor && runningCount > 0,
                               .isSelected = section == shown};
    };
    return {row(AppSection::smartScan, u"sparkles"_s, smartScanFigure(state.cleanupPlan())),
            row(AppSection::monitor, u"bolt.horizontal"_s, QString::number(runningCount)),
            row(AppSection::worktrees, u"arrow.triangle.branch"_s, QString::number(worktreeCount)),
            row(AppSection::disk, u"internaldrive"_s, diskFigure(state.diskScan()))};
}

QList<const ProjectSnapshot *> visibleProjects(const QList<ProjectSnapshot> &projects, const SidebarChoice &choice)
{
    auto sorted = mapped(projects, [](const ProjectSnapshot &project) { return &project; });
    std::ranges::stable_sort(sorted, [](const ProjectSnapshot *left, const ProjectSnapshot *right) {
        if (left->worktrees.size() != right->worktrees.size())
            return left->worktrees.size() > right->worktrees.size();
        return naturalLess(left->name, right->name);
    });
    if (choice.showsAllProjects)
        return sorted;
    auto kept = sorted.mid(0, mostProjectsCollapsed);
    const auto *chosen = findBy(sorted, &ProjectSnapshot::name, choice.projectFilter);
    if (chosen && !kept.contains(*chosen))
        kept << *chosen;
    return kept;
}

QList<SidebarRowModel> projectRows(const AppState &state, const SidebarChoice &choice)
{
    const QString worktreesPage = sectionTitle(state, AppSection::worktrees);
    return mapped(visibleProjects(state.projects(), choice), [&](const ProjectSnapshot *project) {
        const QString name = projectDisplayName(*project);
        return SidebarRowModel{
            .id = project->id(),
            .target = project->name,
            .title = name,
            .symbol = u"folder"_s,
            .trailing = QString::number(project->worktrees.size()),
            .toolTip = u"Show only %1 in Running, %2 and Disk. Click again to show all."_s.arg(name, worktreesPage),
            .isSelected = project->name == choice.projectFilter};
    });
}

} // namespace

SidebarModel sidebarModel(const AppState &state, const SidebarChoice &choice)
{
    SidebarModel model{.sections = sectionRows(state, choice.section),
                       .projects = projectRows(state, choice),
                       .version = u"Velk Zeduv "_s + state.updater().currentVersion()};
    if (const qsizetype more = state.projects().size() - mostProjectsCollapsed; more > 0)
        model.toggleTitle = choice.showsAllProjects ? u"Show fewer"_s : u"%1 more"_s.arg(more);
    if (const std::optional<QDateTime> refreshed = state.lastRefresh(); refreshed && !isScanning(state))
        model.scanAge = u"· "_s + coarseAgo(*refreshed, state.now());
    return model;
}
