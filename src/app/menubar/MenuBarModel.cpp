#include "app/menubar/MenuBarModel.h"

#include "app/DashboardModel.h"
#include "base/Lists.h"
#include "model/Formatters.h"
#include "model/WebService.h"
#include "model/Wording.h"
#include "store/AppState.h"
#include "ui/common/DegradedScanBanner.h"
#include "ui/monitor/StrayListeners.h"

namespace {

QString subtitleOf(const AppState &state)
{
    if (isScanning(state))
        return u"Scanning…"_s;
    if (!state.lastRefresh())
        return u"First scan in progress…"_s;
    return u"Scanned %1 · %2 running"_s.arg(coarseAgo(*state.lastRefresh(), state.now()),
                                            QString::number(state.runningRowCount()));
}

QList<WorkspaceRow> inPanelOrder(const QList<WorkspaceRow> &rows, MonitorSortOrder order)
{
    QList<WorkspaceRow> sorted = sortedRows(rows, order);
    if (order == MonitorSortOrder::load) {
        std::ranges::stable_sort(sorted, std::greater(), [](const WorkspaceRow &row) {
            return std::pair(row.isFinishedButRunning(), row.exceedsThresholds());
        });
    }
    return sorted;
}

QString emptyLineOf(const AppState &state)
{
    const QString noun = Wording::pick(u"worktrees"_s, u"project copies"_s);
    if (!state.lastRefresh())
        return u"Scanning your %1…"_s.arg(noun);
    // A scan that could not look has not found that nothing runs.
    if (!state.snapshot().cleanupEvidenceIsComplete())
        return DegradedScanBanner::headline(state.scanIssues());
    return u"Nothing running from your %1 right now."_s.arg(noun);
}

QString staleLineOf(const QList<WorkspaceRow> &staleRows)
{
    if (staleRows.isEmpty())
        return {};
    if (staleRows.size() > 1)
        return Wording::worktrees(staleRows.size()) + u" are done but still running."_s;
    const WorkspaceRow &row = staleRows.first();
    return u"%1 (%2) is merged and idle but still running."_s.arg(row.displayName(), row.project.name);
}

} // namespace

MenuBarModel menuBarModel(const AppState &state, MonitorSortOrder order)
{
    const auto live = filtered(state.rows(), [](const WorkspaceRow &row) { return row.runtime.isLive(); });
    return {.subtitle = subtitleOf(state),
            .liveRows = inPanelOrder(live, order),
            .strayListeners = UnownedListeners::split(state.unownedListeners()).strayProcesses(),
            .emptyLine = emptyLineOf(state),
            .staleLine = staleLineOf(filtered(live, &WorkspaceRow::isFinishedButRunning)),
            .runningCount = state.runningRowCount(),
            // What has left the snapshot since we paused it counts too: nothing else would continue it.
            .hasOwnedPauses = !state.pauseRegistry().owningScopes().isEmpty()};
}

QList<int> orderedWebPorts(const WorkspaceRow &row, const AppState &state)
{
    const auto isWeb = [&](int port) { return state.webPorts().contains(port); };
    QList<int> ports = filtered(row.ports(), isWeb);
    if (const auto primary = primaryWebService(row, isWeb))
        ports.prepend(primary->port);
    return withoutRepeats(ports);
}
