#include "base/Overloaded.h"
#include "store/AppState.h"

#include <algorithm>

namespace {

/// Whether the rows still show the target as it was before the step.
bool predates(const QList<WorkspaceRow> &rows, const MassActionKind &kind)
{
    const auto any = [&](const auto &shows) { return std::ranges::any_of(rows, shows); };
    const auto runsStack = [&](const MassAction::StopStack &stop) {
        return any([&](const WorkspaceRow &row) {
            return std::ranges::any_of(row.runtime.composeStacks(), [&](const ComposeStackSnapshot &stack) {
                return stack.id == stop.stackID && stack.isRunning();
            });
        });
    };
    return std::visit(
        Overloaded{
            // A main checkout and the project's runtime outside its worktrees share a key: the checkout, listed
            // first, is the one that was stopped.
            [&](const MassAction::StopRuntime &stop) {
                const auto first = std::ranges::find_if(
                    rows, [&](const WorkspaceRow &row) { return row.path() == stop.worktreePath; });
                return first != rows.end() && first->runtime.activeRuntimeCount() > 0;
            },
            runsStack,
            [&](const MassAction::ArchiveProject &archive) {
                return any([&](const WorkspaceRow &row) { return row.project.rootPath == archive.rootPath; });
            },
            [](const MassAction::TrashDiskItem &) { return false; },
            [](const MassAction::EndLeftover &) { return false; },
            [&](const auto &removal) {
                return any([&](const WorkspaceRow &row) { return row.worktree && row.worktree->path == removal.path; });
            },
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
    if (m_settledPhases.isEmpty())
        return;
    const QList<WorkspaceRow> current = rows();
    for (const MassActionKind &kind : m_settledPhases.values()) {
        if (!predates(current, kind))
            clearPhase(phaseKey(kind));
    }
}
