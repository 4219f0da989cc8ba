#include "cleanup/RemovalLog.h"
#include "runtime/LeftoverActions.h"
#include "store/AppState.h"

namespace {

/// `unrecorded` names those that ended but have no line in the removal log.
ActionMessage outcomeMessage(qsizetype count, const QStringList &failures, const QStringList &unrecorded)
{
    if (!failures.isEmpty())
        return ActionMessage::failure(u"Some were left running"_s, (failures + unrecorded).join(u' '));
    const QString title = count == 1 ? u"Done"_s : u"All %1 ended"_s.arg(count);
    const QString freed = u"That memory is free again."_s;
    if (!unrecorded.isEmpty())
        return ActionMessage::failure(title, freed + u' ' + unrecorded.join(u' '));
    return ActionMessage::success(title, freed);
}

} // namespace

bool AppState::endLeftovers(const QList<NamedLeftover> &reviewed)
{
    if (reviewed.isEmpty())
        return false;
    auto guard = holdMutation(u"Ending leftovers"_s);
    if (!guard)
        return false;
    carryOutLeftoverEnds(std::move(guard), reviewed);
    return true;
}

QCoro::Task<> AppState::carryOutLeftoverEnds(MutationGuard guard, QList<NamedLeftover> reviewed)
{
    for (const auto &[target, title] : std::as_const(reviewed))
        setPhase(target.id(), workingLabel(MassAction::EndLeftover{target}));

    QStringList failures;
    QStringList unrecorded;
    for (const auto &[target, title] : std::as_const(reviewed)) {
        const MassActionStatus status = co_await endLeftover(target);
        const MassAction::EndLeftover kind{target};
        if (status.isFailure())
            failures << title + u": "_s + status.text;
        else if (const Result<> written = recordRemoval(kind, title, 0, u"Running"_s); !written)
            unrecorded << title + u": "_s + RemovalLog::unrecordedText(kind, written.error());
        clearPhase(target.id());
    }
    guard.release();
    refreshLeftovers(Rescan::forced);
    refreshUntilRuntimeSettles();
    actionMessage.set(outcomeMessage(reviewed.size(), failures, unrecorded));
}

QCoro::Task<MassActionStatus> AppState::endLeftover(LeftoverTarget target)
{
    return background(LeftoverActions::end, m_host, std::move(target), now());
}
