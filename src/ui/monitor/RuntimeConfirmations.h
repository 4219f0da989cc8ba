#pragma once

#include "ui/common/ConfirmSpec.h"
#include "ui/common/Control.h"
#include "ui/monitor/RuntimeQuickAction.h"

struct WorkspaceRow;

// The action of each confirmation calls `dismiss` first, and then the store.

/// The `dismiss` of a confirmation that is shown through `presentConfirm`.
Action dismissalOf(const PresentConfirm &presentConfirm);

/// A process among what a confirmation acts on.
ConfirmSpec::File listedProcess(const ProcessListener &process);

ConfirmSpec quickActionConfirmSpec(const RuntimeQuickAction &action, AppState &state, const Action &dismiss);

/// What a page hands to its rows and menus: each action is confirmed in the main window's overlay.
RequestQuickAction confirmingQuickActions(AppState &state, const PresentConfirm &presentConfirm);

/// Stops a worktree whose work is done. Nothing for a row without a worktree, or with nothing that we can stop.
std::optional<ConfirmSpec> stopConfirmSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss);

/// Stops all that a row runs. Nothing when there is nothing that we can stop.
std::optional<ConfirmSpec> runtimeStopConfirmSpec(const WorkspaceRow &row, AppState &state, const Action &dismiss);

/// What every Stop of a row calls. It presents `runtimeStopConfirmSpec`, or tells the user why what runs there must be
/// stopped by hand, and how.
void requestRuntimeStop(const WorkspaceRow &row, AppState &state, const PresentConfirm &presentConfirm);
