#include "store/AppState.h"

namespace {

constexpr QStringView processKeyPrefix = u"pid:";

} // namespace

std::optional<QUuid> AppState::beginMutation(const QString &title)
{
    if (isMutationInProgress()) {
        const QString running = mutationStatusLine().value_or(u"Please wait"_s);
        actionMessage.set(
            ActionMessage::info(u"Another action is in progress"_s,
                                u"%1. Let it finish before starting %2."_s.arg(running, title.toLower())));
        return std::nullopt;
    }
    mutationID.set(QUuid::createUuid());
    mutationStatusLine.set(title);
    ++m_scanGeneration;
    return mutationID();
}

void AppState::endMutation(const QUuid &token)
{
    if (mutationID() != token)
        return;
    mutationID.set(std::nullopt);
    mutationStatusLine.set(std::nullopt);
}

QString AppState::processPhaseKey(int pid)
{
    return processKeyPrefix.toString() + QString::number(pid);
}

std::optional<QString> AppState::activePhase(const WorkspaceRow &row) const
{
    const auto &phases = guardedActionPhases();
    if (phases.isEmpty())
        return std::nullopt;

    QStringList keys = {row.path()};
    keys += mapped(row.runtime.composeStacks(), &ComposeStackSnapshot::id);
    keys += mapped(mapped(row.runtime.processes(), &ProcessListener::pid), processPhaseKey);
    for (const QString &key : std::as_const(keys)) {
        if (phases.contains(key))
            return phases.value(key);
    }
    return std::nullopt;
}

void AppState::setPhase(const QString &key, const QString &label)
{
    m_settledPhases.remove(key);
    guardedActionPhases.edit([&](auto &phases) { phases.insert(key, label); });
}

void AppState::clearPhase(const QString &key)
{
    m_settledPhases.remove(key);
    guardedActionPhases.edit([&](auto &phases) { phases.remove(key); });
}

void AppState::clearPhasesOfEndedProcesses()
{
    const QStringList listed = mapped(mapped(snapshot().allListeners(), &ProcessListener::pid), processPhaseKey);
    for (const QString &key : guardedActionPhases().keys()) {
        if (key.startsWith(processKeyPrefix) && !listed.contains(key))
            clearPhase(key);
    }
}
