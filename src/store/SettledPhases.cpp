#include "base/Overloaded.h"
#include "store/AppState.h"

#include <algorithm>

namespace {

/// Whether the row shows the target as it was before the step.
bool predates(const WorkspaceRow &row, const MassActionKind &kind)
{
    const auto runsStack = [&](const MassAction::StopStack &stop) {
        return std::ranges::any_of(row.runtime.composeStacks(), [&](const ComposeStackSnapshot &stack) {
            return stack.id == stop.stackID && stack.isRunning();
        });
    };
    return std::visit(
        Overloaded{
            [&](const MassAction::StopRuntime &stop) {
                return row.path() == stop.worktreePath && row.runtime.activeRuntimeCount() > 0;
            },
            runsStack,
            [&](const MassAction::ArchiveProject &archive) { return row.project.rootPath == archive.rootPath; },
            [](const MassAction::TrashDiskItem &) { return false; },
            [](const MassAction::EndLeftover &) { return false; },
            [&](const auto &removal) { return row.worktree && row.worktree->path == removal.path; },
        },
        kind);
}

} // namespace

QCoro::Task<> AppState::showSettledPhase(MassActionKind kind, QString label)
{
    const QString key = phaseKey(kind);
    setPhase(key, label);
    m_settledPhases.insert(key, kind);
    co_await sleep(m_options.settledLabelLifetime);
    if (guardedActionPhases().value(key) == label)
        clearPhase(key);
}

void AppState::clearSettledPhases()
{
    for (const MassActionKind &kind : m_settledPhases.values()) {
        if (std::ranges::none_of(rows(), [&](const WorkspaceRow &row) { return predates(row, kind); }))
            clearPhase(phaseKey(kind));
    }
}
