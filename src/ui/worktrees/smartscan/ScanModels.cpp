#include "ui/worktrees/smartscan/ScanModels.h"

#include "base/Lists.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"
#include "ui/worktrees/ReadableSize.h"
#include "ui/worktrees/smartscan/CategoryTexts.h"

#include <algorithm>

namespace {

constexpr std::chrono::seconds freshDiskScanAge = 30min;

qsizetype worktreeCount(const AppState &state)
{
    return summed(state.projects(), [](const ProjectSnapshot &project) { return project.worktrees.size(); });
}

StageStep diskStep(const AppState &state)
{
    if (state.isDiskScanning())
        return {CleanupCategory::disk, u"Measuring"_s, StepState::working};
    if (state.diskScan() && state.diskScan()->scannedAt.secsTo(state.now()) < freshDiskScanAge.count())
        return {CleanupCategory::disk, u"Measuring"_s, StepState::done};
    return {CleanupCategory::disk, u"Measured right after"_s, StepState::waiting};
}

} // namespace

ReadyModel ReadyModel::of(const AppState &state)
{
    const SmartScanHistory &history = state.smartScanHistory();
    const int running = state.runningRowCount();
    return {
        .subtitle = u"A scan looks at every %1, server and cache. Nothing is touched until you review it, and "
                    "everything goes to the Trash first."_s.arg(Wording::worktree()),
        .tiles =
            {
                {CategoryTexts::of(CleanupCategory::worktrees).tileLabel, QString::number(worktreeCount(state)),
                 counted(state.projects().size(), u"project"_s)},
                {u"Running"_s, QString::number(running), u"servers and containers"_s,
                 running > 0 ? std::optional(true) : std::nullopt},
                {u"Cleaned last time"_s,
                 history.lastFreedBytes > 0 ? readableSize(history.lastFreedBytes) : u"None yet"_s,
                 history.lastCleanAt ? coarseAgo(*history.lastCleanAt, state.now()) : QString()},
                {u"Last scan"_s, history.lastScanAt ? coarseAgo(*history.lastScanAt, state.now()) : u"Never"_s,
                 history.totalFreedBytes > 0 ? readableSize(history.totalFreedBytes) + u" cleaned in total"_s
                                             : QString()},
            },
    };
}

ScanningModel ScanningModel::of(const AppState &state, const QDateTime &startedAt)
{
    const qint64 elapsed = std::max<qint64>(0, startedAt.secsTo(state.now()));
    const qsizetype found = worktreeCount(state);
    const StepState fullScan =
        state.fullScanInProgress() || state.guardedScanCount() > 0 ? StepState::working : StepState::done;
    // Each is looked at as the move would look at it before the plan offers it.
    const StepState worktrees = state.isCheckingTrash() ? StepState::working : fullScan;
    return {
        .subtitle = u"Reading Git in every %1 and looking for anything still running. %2 s so far."_s.arg(
            Wording::worktree(), QString::number(elapsed)),
        .steps =
            {
                {CleanupCategory::worktrees, found > 0 ? u"%1 found so far"_s.arg(found) : u"Looking"_s, worktrees},
                diskStep(state),
                {CleanupCategory::servers, u"%1 running"_s.arg(state.runningRowCount()), fullScan},
                {CleanupCategory::records,
                 u"Checking Git's list of "_s + Wording::pick(u"worktrees"_s, u"project copies"_s), fullScan},
            },
    };
}
