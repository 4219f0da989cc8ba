#include "base/Log.h"
#include "cleanup/CleanupBlockers.h"
#include "cleanup/FoundWorktree.h"
#include "cleanup/Stops.h"
#include "cleanup/TrashMove.h"
#include "disk/TrashDiskItem.h"
#include "runtime/QuitProcess.h"
#include "scan/RunningApplications.h"
#include "store/AppState.h"

#include <QDeadlineTimer>

#include <algorithm>

namespace {

const QString via = u"Smart Scan"_s;

TrashMove::Outcome trashReviewedItem(const Host &host, const MassActionItem &item, const DiskScanResult &reviewed,
                                     const SnapshotScanResult &evidence, const AppSettings &settings)
{
    const QString path = phaseKey(item.kind);
    return TrashMove::carryOut(host.places.support, *host.trash, path, item.kind,
                               RemovalLog::Line::of(item.kind, item.title, item.bytes, via), [&] {
                                   return trashDiskItem(
                                       host, path, reviewed,
                                       diskReclaimContext(evidence, runningApplications(host), settings));
                               });
}

std::optional<QString> refusalOf(const MassActionKind &kind, const SnapshotScanResult &evidence,
                                 const AppSettings &settings)
{
    // These two look at their target themselves, and it does not matter to them what else runs.
    if (!isAnyOf<MassAction::PruneRecord, MassAction::EndLeftover>(kind) && !evidence.cleanupEvidenceIsComplete())
        return u"Part of the scan failed, so this was left alone. Old data is never treated as safe."_s;
    return cleanupIgnoreReason(kind, evidence, settings);
}

/// The step's own line in the session log: what it did, to what, and how it went.
void logStep(const MassActionItem &item, const QString &target, const MassActionStatus &status)
{
    const QString line = u"Smart Scan clean: %1 for %2: %3"_s.arg(item.title, target, status.text);
    if (status.isSuccess())
        Log::info(line);
    else
        Log::error(line);
}

/// The processes of a stop's target that it asked to quit.
QList<ProcessListener> askedToQuit(const MassActionKind &kind, const SnapshotScanResult &evidence,
                                   const QList<int> &pids)
{
    const auto *const step = std::get_if<MassAction::StopRuntime>(&kind);
    const auto found = step ? FoundWorktree::in(evidence, step->projectID, step->worktreePath) : std::nullopt;
    if (!found)
        return {};
    return filtered(found->runtime().runningProcesses(),
                    [&](const ProcessListener &process) { return pids.contains(process.pid); });
}

} // namespace

bool AppState::startMassCleanup(const QList<MassActionItem> &items)
{
    if (items.isEmpty())
        return false;
    auto guard = holdMutation(u"Cleanup run"_s);
    if (!guard)
        return false;
    massCleanupRun.set(MassCleanupRun::of(items));
    carryOutMassCleanup(std::move(guard), massCleanupRun()->items);
    return true;
}

QCoro::Task<> AppState::carryOutMassCleanup(MutationGuard guard, QList<MassActionItem> items)
{
    const AppSettings scanSettings = settings();
    const std::optional<DiskScanResult> reviewed = diskScan();
    QSet<QString> trashedPaths;

    Log::info(u"Smart Scan clean started: %1 steps"_s.arg(items.size()));
    SnapshotScanResult evidence = co_await publishedScan(scanSettings);
    QDeadlineTimer evidenceExpiry(m_options.runtimeEvidenceMaxAge);
    for (const MassActionItem &item : std::as_const(items)) {
        // These two trust the scan for what Git says, so they need a whole one.
        const bool needsFullScan = isAnyOf<MassAction::TrashWorktree, MassAction::ArchiveProject>(item.kind);
        if (&item != &items.constFirst() && (needsFullScan || evidenceExpiry.hasExpired())) {
            evidence = co_await (needsFullScan ? publishedScan(scanSettings) : freshRuntimeScan(evidence));
            evidenceExpiry = QDeadlineTimer(m_options.runtimeEvidenceMaxAge);
        }

        // A folder that was protected by hand in another program since the last step stays, however late the watch.
        lookAtSettingsFile();
        const QString target = loggedTarget(item.kind, evidence);
        // Each step writes its own line in the removal log, with the move that it makes.
        const auto [status, isDone] = co_await runMassItem(item, evidence, reviewed);
        logStep(item, target, status);
        if (!status.quitPids.isEmpty())
            co_await recordEndedProcesses(phaseKey(item.kind), askedToQuit(item.kind, evidence, status.quitPids));
        if (isAnyOf<MassAction::StopRuntime, MassAction::StopStack>(item.kind))
            evidenceExpiry = QDeadlineTimer(0ms);
        if (isDone && isAnyOf<MassAction::TrashDiskItem>(item.kind))
            trashedPaths << phaseKey(item.kind);
        setMassStatus(item.id, status);
    }

    if (std::ranges::any_of(items, isAnyOf<MassAction::EndLeftover>, &MassActionItem::kind))
        refreshLeftovers(Rescan::forced);
    pruneDiskScan(trashedPaths);
    if (!trashedPaths.isEmpty())
        runDiskScan();
    massCleanupRun.edit([](std::optional<MassCleanupRun> &run) {
        if (run)
            run->finished = true;
    });
    const QList<MassActionStatus> statuses =
        massCleanupRun() ? massCleanupRun()->statuses.values() : QList<MassActionStatus>();
    const auto done = std::ranges::count_if(statuses, &MassActionStatus::isDone);
    const auto leftAlone = std::ranges::count_if(statuses, &MassActionStatus::leftAlone);
    const QString partly =
        leftAlone + done < items.size() ? u", %1 done in part"_s.arg(items.size() - done - leftAlone) : QString();
    Log::info(u"Smart Scan clean ended: %1 done%2, %3 skipped or failed"_s.arg(done).arg(partly).arg(leftAlone));
    finishSmartCleanIfNeeded();
    guard.release();
    refreshUntilRuntimeSettles();
}

QCoro::Task<TrashMove::Outcome> AppState::runMassItem(MassActionItem item, SnapshotScanResult evidence,
                                                      std::optional<DiskScanResult> reviewed)
{
    if (const auto refusal = refusalOf(item.kind, evidence, settings()))
        co_return {MassActionStatus::failure(*refusal)};
    setMassStatus(item.id, MassActionStatus::running());

    if (const auto *const end = std::get_if<MassAction::EndLeftover>(&item.kind)) {
        const MassActionStatus status = co_await endLeftover(end->target);
        if (!status.isSuccess())
            co_return {status};
        if (const Result<> written = recordRemoval(item.kind, item.title, item.bytes, via); !written)
            co_return {MassActionStatus::failure(RemovalLog::unrecordedText(item.kind, written.error()),
                                                 MassActionStatus::Done::all),
                       true};
        co_return {status, true};
    }
    if (!isAnyOf<MassAction::TrashDiskItem>(item.kind)) {
        const MassActionStatus status = co_await settledCleanupOperation(item, evidence, via);
        co_return {status, status.isSuccess()};
    }
    if (!reviewed)
        co_return {MassActionStatus::failure(u"There is no disk scan to check this against. Scan again first."_s)};
    // With the settings as they are now: a folder that the user protects in mid-run stays.
    co_return co_await uninterrupted(trashReviewedItem, m_host, item, *reviewed, evidence, settings());
}

QCoro::Task<> AppState::recordEndedProcesses(QString path, QList<ProcessListener> asked)
{
    // A stop that failed in part is not waited for as a whole, but what it ended is the user's to know of: each process
    // gets its line once it is gone, within the time that a stop waits.
    for (int attempt = 0; attempt < m_options.runtimeSettleAttempts && !asked.isEmpty(); ++attempt) {
        if (attempt > 0)
            co_await sleep(m_options.runtimeSettleDelay);
        for (const ProcessListener &process : QList(asked)) {
            if (!co_await background(processesAreGone, m_host, QList{identityOf(process)}))
                continue;
            asked.removeOne(process);
            const QString title = u"%1 (pid %2)"_s.arg(process.command, QString::number(process.pid));
            // A line that cannot be written is in the session log, with the reason.
            std::ignore = RemovalLog::write(m_host.places.support, {u"process ended"_s, path, title, 0, via});
        }
    }
}

void AppState::setMassStatus(const QString &id, const MassActionStatus &status)
{
    massCleanupRun.edit([&](std::optional<MassCleanupRun> &run) {
        if (run)
            run->statuses.insert(id, status);
    });
}
