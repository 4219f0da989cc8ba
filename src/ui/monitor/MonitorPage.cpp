#include "ui/monitor/MonitorPage.h"

#include "base/Lists.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"

namespace {

QString usualSubline()
{
    return u"Dev servers, containers and agent chats your projects started."_s;
}

bool keepsLiveRow(MonitorFilter filter, const WorkspaceRow &row)
{
    switch (filter) {
    case MonitorFilter::all:
        return true;
    case MonitorFilter::running:
        return row.runtime.activeRuntimeCount() > 0;
    case MonitorFilter::paused:
        return row.runtime.isPausedOnly();
    case MonitorFilter::stale:
        return row.isFinishedButRunning();
    case MonitorFilter::hot:
        return row.exceedsThresholds();
    }
    Q_UNREACHABLE();
}

QString emptyLine(MonitorFilter filter)
{
    switch (filter) {
    case MonitorFilter::all:
        return u"Nothing is running from your %1."_s.arg(Wording::pick(u"worktrees"_s, u"project copies"_s));
    case MonitorFilter::running:
        return u"Nothing is actively running."_s;
    case MonitorFilter::paused:
        return u"Nothing is paused."_s;
    case MonitorFilter::stale:
        return u"Nothing finished is still running."_s;
    case MonitorFilter::hot:
        return u"Nothing is above your resource thresholds."_s;
    }
    Q_UNREACHABLE();
}

QString subline(const QList<WorkspaceRow> &live)
{
    if (live.isEmpty())
        return u"No dev servers, containers or agent chats are up right now."_s;
    const QList<WorkspaceRow> done = filtered(live, &WorkspaceRow::isFinishedButRunning);
    if (done.isEmpty())
        return usualSubline();
    const quint64 memory = summed(done, [](const WorkspaceRow &row) { return row.runtime.totalResidentMemoryBytes(); });
    const QString sentence = done.size() == 1 ? u"%1 is done but still running. Stopping it gives back %2."_s
                                              : u"%1 are done but still running. Stopping them gives back %2."_s;
    return sentence.arg(QString::number(done.size()), formattedMemory(memory));
}

QList<MonitorGroup> groupedByProject(QList<WorkspaceRow> rows)
{
    QList<MonitorGroup> groups;
    QHash<QString, qsizetype> positions;
    for (WorkspaceRow &row : rows) {
        const QString id = row.project.id();
        if (!positions.contains(id)) {
            positions.insert(id, groups.size());
            groups.emplace_back();
        }
        groups[positions.value(id)].rows << std::move(row);
    }
    return groups;
}

} // namespace

QString MonitorGroup::figures() const
{
    const double cpu = summed(rows, [](const WorkspaceRow &row) { return row.runtime.totalCPUPercent(); });
    return dotted({Wording::worktrees(rows.size()), formattedCPU(cpu) + u" CPU"_s});
}

MonitorPage monitorPage(const AppState &state, const MonitorQuery &query)
{
    if (!state.lastRefresh())
        return {.headline = u"Looking for what is running"_s, .subline = usualSubline()};

    const QList<WorkspaceRow> live = filtered(state.rows(), [&](const WorkspaceRow &row) {
        return (!query.projectName || row.project.name == *query.projectName) && row.runtime.isLive();
    });
    const QList<WorkspaceRow> listed = filtered(
        live, [&](const WorkspaceRow &row) { return keepsLiveRow(query.filter, row) && row.matches(query.search); });

    QMap<MonitorFilter, int> counts;
    for (const MonitorFilter filter : allMonitorFilters)
        counts[filter] = int(std::ranges::count_if(live, std::bind_front(keepsLiveRow, filter)));
    const bool hasLeftovers = state.leftovers() && !state.leftovers()->isEmpty();
    return {
        .headline = live.isEmpty() ? u"Nothing running"_s : u"%1 running"_s.arg(live.size()),
        .subline = subline(live),
        .filterCounts = counts,
        .groups = groupedByProject(sortedRows(listed, query.order)),
        .emptyLine = emptyLine(query.filter),
        .showsLeftovers = hasLeftovers && !query.projectName && query.search.isEmpty(),
    };
}
