#include "base/Lists.h"
#include "runtime/QuitProcess.h"
#include "store/AppState.h"

bool AppState::changePriority(PriorityChange change, const WorkspaceRow &row)
{
    const auto targets = mapped(row.runtime.runtimeProcesses(), [](const ProcessListener &process) {
        return ProcessPriority::Target{identityOf(process), process.userID};
    });
    if (targets.isEmpty())
        return false;
    auto guard = holdMutation(change == PriorityChange::lower ? u"Lowering priority"_s : u"Restoring priority"_s);
    if (!guard)
        return false;
    carryOutPriorityChange(std::move(guard), change, targets, row.path());
    return true;
}

QCoro::Task<> AppState::carryOutPriorityChange(MutationGuard guard, PriorityChange change,
                                               QList<ProcessPriority::Target> targets, QString key)
{
    setPhase(key, change == PriorityChange::lower ? u"Lowering priority…"_s : u"Waiting for your password…"_s);
    const ActionMessage message = co_await background(m_operations.priorityOperation, change, targets);
    clearPhase(key);
    guard.release();
    actionMessage.set(message);
    refreshRuntime();
}
