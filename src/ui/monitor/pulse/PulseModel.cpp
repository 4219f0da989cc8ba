#include "ui/monitor/pulse/PulseModel.h"

#include "base/Text.h"
#include "cleanup/Stops.h"
#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"
#include "ui/common/Tokens.h"
#include "ui/monitor/pulse/CPUHistory.h"

namespace {

constexpr int mostDots = 12;
constexpr int mostOverflowLines = 6;
constexpr qreal dotHeight = 4;
constexpr double leastCoreHours = 0.1;

QString rowTitle(const WorkspaceRow &row)
{
    return dotted({projectDisplayName(row.project), row.displayName()});
}

/// "3 displayed runtime rows".
QString displayed(const QList<WorkspaceRow> &rows, const QString &noun)
{
    return counted(rows.size(), u"displayed runtime "_s + noun);
}

PulseMetricHover runtimeDetail(const WorkspaceRow &row)
{
    const RuntimeScopeSnapshot &runtime = row.runtime;
    QStringList facts;
    if (runtime.isPausedOnly()) {
        facts << u"Paused"_s;
    } else {
        facts << (row.isFinishedButRunning() ? u"Done, still running"_s : u"Running"_s);
        if (const int paused = runtime.pausedRuntimeCount(); paused > 0)
            facts << u"%1 paused"_s.arg(paused);
    }
    facts << formattedCPU(runtime.totalCPUPercent()) + u" CPU"_s
          << formattedMemory(runtime.totalResidentMemoryBytes()) + u" memory"_s;
    return {.title = rowTitle(row),
            .summary = dotted(facts),
            .footnote = u"One dot represents one runtime group.\n"_s + abbreviatedPath(row.path())};
}

PulseBar runtimeDot(const WorkspaceRow &row)
{
    const QColor unfinished = row.runtime.isPausedOnly() ? DS::white(0.25) : DS::rGreen;
    return {dotHeight, row.isFinishedButRunning() ? DS::white(0.3) : unfinished, runtimeDetail(row)};
}

PulseModel::Running runningCell(const QList<WorkspaceRow> &rows)
{
    const QString plural = Wording::pick(u"worktrees"_s, u"project copies"_s);
    PulseModel::Running cell{.figure = QString::number(rows.size()),
                             .noun = rows.size() == 1 ? Wording::worktree() : plural,
                             .help = u"Running and paused %1 in the current project scope"_s.arg(plural),
                             .dots = mapped(rows.mid(0, mostDots), runtimeDot)};
    if (rows.size() <= mostDots)
        return cell;

    const QString more = QString::number(rows.size() - mostDots);
    cell.overflow = u'+' + more;
    cell.overflowSpoken = more + u" more runtime groups, listed below"_s;
    cell.overflowDetail = {.title = more + u" more runtime groups"_s,
                           .summary = mapped(rows.mid(mostDots, mostOverflowLines), rowTitle).join(u'\n'),
                           .footnote = u"The strip shows the first 12. Browse all of them in the list below."_s};
    return cell;
}

PulseModel::CPU cpuCell(const QList<WorkspaceRow> &rows, const AppState &state)
{
    const double total = summed(rows, [](const WorkspaceRow &row) { return row.runtime.totalCPUPercent(); });
    return {.figure = withDecimals(total, 1),
            .help = u"Current CPU attributed to the "_s + displayed(rows, u"row"_s)
                + u". 100% equals one fully used CPU core."_s,
            .peakLine = peakLine(state.cpuSamples(), state.now()),
            .history = cpuHistoryBars(state.cpuSamples())};
}

PulseModel::Memory memoryCell(const QList<WorkspaceRow> &rows, quint64 physicalMemory)
{
    const quint64 bytes = summed(rows, [](const WorkspaceRow &row) { return row.runtime.totalResidentMemoryBytes(); });
    const double gigabytes = double(bytes) / (1 << 30);
    const double fraction = physicalMemory == 0 ? 0 : double(bytes) / double(physicalMemory);
    const QString share =
        withDecimals(fraction * 100, 1) + u"% of "_s + formattedMemory(physicalMemory) + u" physical RAM"_s;
    return {.figure = withDecimals(gigabytes, gigabytes >= 10 ? 0 : 1),
            .fraction = fraction,
            .spoken = u"%1 attributed to the %2\n%3\nThis is attributed process/container memory, not total system "
                      "memory use."_s.arg(formattedMemory(bytes), displayed(rows, u"row"_s), share),
            .detail = {.title = formattedMemory(bytes) + u" memory"_s,
                       .summary = share + u"\nAcross "_s + displayed(rows, u"group"_s),
                       .footnote = u"Blue shows memory attributed to these processes and containers. The unfilled "
                                   "part is not a measure of free RAM."_s}};
}

QString finishText(const QList<WorkspaceRow> &doneRows, double orphanedCoreHours)
{
    QList<std::optional<qint64>> idle = mapped(doneRows, &WorkspaceRow::gitIdleMinutes);
    idle.removeAll(std::nullopt);
    return dotted(
        {idle.isEmpty() ? u"finished"_s : u"finished "_s + formattedAgo(std::ranges::min(idle).value_or(0)),
         orphanedCoreHours >= leastCoreHours ? withDecimals(orphanedCoreHours, 1) + u" core-h"_s : QString()});
}

/// Finished work that only the user can stop: no link to a stop, but the command.
PulseModel::FinishedWork byHandCell(const QList<WorkspaceRow> &doneRows)
{
    QList<ContainerSnapshot> containers;
    QStringList advice;
    for (const WorkspaceRow &row : doneRows) {
        containers << containersLeftToUser(row.runtime, row.stopLimits);
        advice << byHandAdvice(row.runtime, row.stopLimits);
    }
    advice.removeAll(QString());
    PulseModel::FinishedWork cell{.caption = u"Done, still running"_s, .figure = QString::number(doneRows.size())};
    if (containers.isEmpty())
        return cell;
    cell.note = stopByHandCommand(containers);
    cell.link = u"Copy command"_s;
    cell.command = cell.note;
    cell.advice = advice.join(u'\n');
    return cell;
}

PulseModel::FinishedWork finishedWorkCell(const QList<WorkspaceRow> &rows, const AppState &state)
{
    const QString done = u"Done, still running"_s;
    if (const QList<WorkspaceRow> doneRows = filtered(rows, &WorkspaceRow::isFinishedButRunning); !doneRows.isEmpty()) {
        const auto canStop = [](const WorkspaceRow &row) { return hasSomethingToStop(row.runtime, row.stopLimits); };
        if (std::ranges::none_of(doneRows, canStop))
            return byHandCell(doneRows);
        return {.caption = done,
                .figure = QString::number(doneRows.size()),
                .note = finishText(doneRows, state.hygieneWeek().value_or(HygieneWeek()).orphanedCPUHours),
                .link = doneRows.size() == 1 ? u"Stop it →"_s : u"Stop them →"_s};
    }
    if (const qsizetype cleanupCount = state.cleanupPlan().items.size(); cleanupCount > 0) {
        return {.caption = u"Ready to clean"_s,
                .figure = QString::number(cleanupCount),
                .note = u"in Smart Scan"_s,
                .link = u"Open Smart Scan →"_s};
    }
    return {.caption = done, .figure = u"0"_s, .note = u"nothing left behind"_s};
}

} // namespace

PulseModel pulseModel(const AppState &state, const std::optional<QString> &projectName, quint64 physicalMemory)
{
    const QList<WorkspaceRow> rows = filtered(state.rows(), [&](const WorkspaceRow &row) {
        return row.runtime.isLive() && (!projectName || row.project.name == *projectName);
    });
    return {runningCell(rows), cpuCell(rows, state), memoryCell(rows, physicalMemory), finishedWorkCell(rows, state)};
}
