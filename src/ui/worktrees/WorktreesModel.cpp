#include "ui/worktrees/WorktreesModel.h"

#include "base/Text.h"
#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"
#include "ui/worktrees/WorktreeKind.h"

namespace {

constexpr qsizetype fewestGroupsWithHint = 4;

QString pluralNoun()
{
    return Wording::pick(u"worktrees"_s, u"project copies"_s);
}

QList<WorktreesModel::FilterItem> uncountedFilters()
{
    using enum WorktreeKindFilter;
    return {{all, u"All"_s},
            {running, u"Running"_s},
            {safe, u"Safe to remove"_s},
            {decision, u"Needs a decision"_s},
            {inactive, u"Inactive"_s},
            {broken, u"Broken"_s}};
}

/// Tells which state filters a row passes.
class KindFilters
{
public:
    KindFilters(const CleanupTriage &triage, const QSet<QString> &offered)
    {
        for (const WorkspaceRow &row : triage.safe) {
            if (offered.contains(row.path()))
                m_safe << row.id();
        }
        for (const WorkspaceRow &row : triage.mergedUnclean + triage.triage)
            m_undecided << row.id();
        for (const AbandonedProject &entry : triage.abandoned)
            m_inactiveProjects << entry.project.id();
    }

    bool matches(const WorkspaceRow &row, WorktreeKindFilter filter) const
    {
        switch (filter) {
        case WorktreeKindFilter::all:
            return true;
        case WorktreeKindFilter::running:
            return row.runtime.isLive();
        case WorktreeKindFilter::safe:
            return m_safe.contains(row.id());
        case WorktreeKindFilter::decision:
            return m_undecided.contains(row.id());
        case WorktreeKindFilter::inactive:
            return m_inactiveProjects.contains(row.project.id());
        case WorktreeKindFilter::broken:
            const WorktreeKind kind = kindOf(row, nullptr);
            return kind == WorktreeKind::broken || kind == WorktreeKind::unknown;
        }
        Q_UNREACHABLE();
    }

private:
    QSet<QString> m_safe;
    QSet<QString> m_undecided;
    QSet<QString> m_inactiveProjects;
};

/// Every worktree, whatever the filters. The store lists those of one project together.
QList<WorktreeGroup> wholeGroups(const QList<WorkspaceRow> &rows)
{
    QList<WorktreeGroup> groups;
    for (qsizetype position = 0; position < rows.size(); ++position) {
        const WorkspaceRow &row = rows.at(position);
        if (!row.worktree)
            continue;
        if (groups.isEmpty() || groups.last().project.id() != row.project.id())
            groups.append({.project = row.project});
        groups.last().positions << position;
    }
    return groups;
}

QString abandonedBadge(const WorktreeGroup &whole, const QList<WorkspaceRow> &rows)
{
    const auto days = projectIdleDays(rows.sliced(whole.positions.first(), whole.positions.size()));
    return days >= abandonedAfterDays ? u"abandoned · %1d"_s.arg(*days) : QString();
}

QString headerLine(qsizetype projectCount, quint64 bytes, qsizetype readyCount)
{
    return dotted({u"In "_s + counted(projectCount, u"project"_s),
                   bytes > 0 ? formattedMemory(bytes) + u" on disk"_s : QString(),
                   readyCount > 0 ? u"%1 ready to clean"_s.arg(readyCount) : QString()});
}

WorktreesModel::EmptyState emptyState(const WorktreesChoice &choice)
{
    if (choice.hasActiveFilters()) {
        return {u"line.3.horizontal.decrease.circle"_s, u"Nothing matches"_s,
                u"No %1 fits this combination of filter, project and search."_s.arg(Wording::worktree()),
                u"Clear filters"_s};
    }
    return {u"arrow.triangle.branch"_s, u"No %1 found"_s.arg(pluralNoun()),
            u"Add a folder that holds your repositories in Settings and the next scan lists them here."_s};
}

QString footerHint(const WorktreesChoice &choice, qsizetype groupCount)
{
    if (choice.projectFilter)
        return u"Showing only %1. Click it again in the sidebar to show every project."_s.arg(*choice.projectFilter);
    if (groupCount < fewestGroupsWithHint)
        return {};
    return u"%1 projects with %2 . Scroll, or pick one in the sidebar."_s.arg(QString::number(groupCount),
                                                                              pluralNoun());
}

/// Of each worktree that the window would clean, what the checks of the move say of it for the scan of now.
QHash<QString, TrashCheck> trashChecks(const CleanupTriage &triage, const TrashVerdicts &verdicts)
{
    QHash<QString, TrashCheck> checks;
    for (const WorkspaceRow &row : triage.safe) {
        if (!row.worktree)
            continue;
        const auto verdict = verdicts.constFind(row.path());
        if (verdict == verdicts.cend())
            checks.insert(row.path(), {});
        else if (verdict->has_value())
            checks.insert(row.path(), {TrashCheck::Verdict::kept, **verdict});
        else
            checks.insert(row.path(), {TrashCheck::Verdict::cleared});
    }
    return checks;
}

/// Fills in the groups and the counts of the filters.
void narrow(WorktreesModel &model, const QList<WorktreeGroup> &wholeGroups, const QList<WorkspaceRow> &rows,
            const KindFilters &filters, const WorktreesChoice &choice)
{
    for (const WorktreeGroup &whole : wholeGroups) {
        if (choice.projectFilter && choice.projectFilter != whole.project.name)
            continue;
        QList<qsizetype> visible;
        for (const qsizetype position : whole.positions) {
            const WorkspaceRow &row = rows.at(position);
            if (!row.matches(choice.query))
                continue;
            for (WorktreesModel::FilterItem &item : model.filterItems)
                item.count += filters.matches(row, item.filter) ? 1 : 0;
            if (filters.matches(row, choice.kindFilter))
                visible << position;
        }
        sortPositions(visible, rows, choice.sort, model.disk);
        if (!visible.isEmpty())
            model.groups.append({whole.project, visible, abandonedBadge(whole, rows)});
    }
    std::ranges::stable_sort(model.groups, naturalLess, [](const WorktreeGroup &group) { return group.project.name; });
}

} // namespace

WorktreesModel worktreesModel(const AppState &state, const WorktreesChoice &choice)
{
    if (!state.lastRefresh()) {
        return {.title = u"Mapping your "_s + pluralNoun(),
                .headerLine = u"Every Git worktree in your project folders."_s,
                .loadingMessage = u"Mapping projects and %1…"_s.arg(pluralNoun())};
    }

    const QList<WorkspaceRow> rows = state.rows();
    const CleanupTriage triage = state.triage();
    // What Smart Scan would clean, and no more.
    const QSet<QString> offered = state.offeredWorktreePaths();
    const QList<WorktreeGroup> groups = wholeGroups(rows);
    const DiskFacts disk(state);
    const QList<qsizetype> all = summed(groups, &WorktreeGroup::positions);
    const quint64 bytes = summed(all, [&](qsizetype position) { return disk.size(rows[position].path()).value_or(0); });

    WorktreesModel model{.title = Wording::worktrees(all.size()),
                         .headerLine = headerLine(groups.size(), bytes, offered.size()),
                         .offersSmartScan = !offered.isEmpty(),
                         .filterItems = uncountedFilters(),
                         .disk = disk,
                         .trashChecks = trashChecks(triage, state.currentTrashVerdicts())};
    narrow(model, groups, rows, KindFilters(triage, offered), choice);
    if (model.groups.isEmpty())
        model.emptyState = emptyState(choice);
    model.footerHint = footerHint(choice, model.groups.size());
    return model;
}
