#include "runtime/LeftoverActions.h"
#include "store/AppState.h"

namespace {

ActionMessage outcomeMessage(qsizetype count, const QStringList &failures)
{
    if (!failures.isEmpty())
        return ActionMessage::failure(u"Some were left running"_s, failures.join(u' '));
    return ActionMessage::success(count == 1 ? u"Done"_s : u"All %1 ended"_s.arg(count),
                                  u"That memory is free again."_s);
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
    for (const auto &[target, title] : std::as_const(reviewed)) {
        const MassActionStatus status = co_await endLeftover(target);
        if (status.isFailure())
            failures << title + u": "_s + status.text;
        else
            recordRemoval(MassAction::EndLeftover{target}, title, 0, u"Running"_s);
        clearPhase(target.id());
    }
    guard.release();
    refreshLeftovers(Rescan::forced);
    refreshUntilRuntimeSettles();
    actionMessage.set(outcomeMessage(reviewed.size(), failures));
}

QCoro::Task<MassActionStatus> AppState::endLeftover(LeftoverTarget target)
{
    return background(LeftoverActions::end, m_host, std::move(target), now());
}
