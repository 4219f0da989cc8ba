#include "base/Log.h"
#include "cleanup/CleanupBlockers.h"
#include "cleanup/Stops.h"
#include "store/AppState.h"

bool AppState::runGuardedAction(const MassActionKind &kind, const QString &title,
                                RuntimeEvidence requiresCompleteRuntimeEvidence)
{
    const QString key = phaseKey(kind);
    if (massCleanupRun() && !massCleanupRun()->finished) {
        Log::warn(title + u" refused: a mass cleanup run is still in progress"_s);
        actionMessage.set(ActionMessage::failure(
            title + u" is waiting"_s, u"A cleanup run is still in progress. Let it finish, then try again."_s));
        return false;
    }
    if (guardedActionPhases().contains(key) && !m_settledPhases.contains(key)) {
        const QString label = guardedActionPhases().value(key);
        Log::warn(u"%1 refused: already in progress for %2 (%3)"_s.arg(title, key, label));
        actionMessage.set(
            ActionMessage::info(title + u" is already running"_s, label.isEmpty() ? u"Give it a moment."_s : label));
        return false;
    }
    auto guard = holdMutation(title);
    if (!guard)
        return false;
    Log::info(title + u" requested for "_s + key);
    carryOutGuardedAction(std::move(guard), MassActionItem::single(kind, title), requiresCompleteRuntimeEvidence);
    return true;
}

QCoro::Task<> AppState::carryOutGuardedAction(MutationGuard guard, MassActionItem item,
                                              RuntimeEvidence requiresCompleteRuntimeEvidence)
{
    const QString key = phaseKey(item.kind);
    setPhase(key, u"Verifying safety…"_s);
    guardedScanCount.set(guardedScanCount() + 1);
    const SnapshotScanResult fresh = co_await publishedScan(settings());
    guardedScanCount.set(guardedScanCount() - 1);

    if (requiresCompleteRuntimeEvidence == RuntimeEvidence::required && !fresh.cleanupEvidenceIsComplete()) {
        clearPhase(key);
        Log::warn(u"%1 blocked: runtime evidence incomplete (%2 scan issues)"_s.arg(
            item.title, QString::number(fresh.issues.size())));
        actionMessage.set(ActionMessage::failure(
            u"Safety check blocked cleanup"_s,
            u"Velk Zeduv could not tell what is running there. Fix the scan problem and try again. Missing data is never treated as safe."_s));
    } else if (const auto reason = cleanupIgnoreReason(item.kind, fresh, settings())) {
        clearPhase(key);
        Log::warn(u"%1 skipped for %2: %3"_s.arg(item.title, key, *reason));
        actionMessage.set(ActionMessage::info(item.title + u" skipped"_s, *reason));
    } else {
        setPhase(key, workingLabel(item.kind));
        const QString target = loggedTarget(item.kind, fresh);
        reportGuardedAction(item, target, co_await settledCleanupOperation(item, fresh));
    }
    guard.release();
    refreshUntilRuntimeSettles();
}

void AppState::reportGuardedAction(const MassActionItem &item, const QString &target, const MassActionStatus &status)
{
    const QString key = phaseKey(item.kind);
    clearPhase(key);
    if (status.isSuccess()) {
        Log::info(u"%1 done for %2: %3"_s.arg(item.title, target, status.text));
        actionMessage.set(ActionMessage::success(item.title + u": done"_s, status.text));
        showSettledPhase(item.kind, settledLabel(item.kind));
    } else if (status.done == MassActionStatus::Done::part) {
        Log::error(u"%1 done in part for %2: %3"_s.arg(item.title, target, status.text));
        actionMessage.set(ActionMessage::failure(item.title + u": done in part"_s, status.text));
    } else if (status.isFailure()) {
        Log::error(u"%1 failed for %2: %3"_s.arg(item.title, target, status.text));
        actionMessage.set(ActionMessage::failure(item.title + u" did not run"_s, status.text));
    }
}
