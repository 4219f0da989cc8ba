#pragma once

#include "ui/common/ConfirmSpec.h"
#include "ui/common/Menu.h"

class AppState;
struct ProjectSnapshot;
struct WorkspaceRow;

// No item destroys anything by itself: it presents a confirmation.

/// The runtime's items, then stop, remove or repair, hand over to an agent, and ignore. The row must have a worktree.
MenuItems worktreeMenuItems(AppState &state, const WorkspaceRow &row, const PresentConfirm &presentConfirm);

/// The items of the project's folder, then those for a project that has long been idle.
MenuItems projectMenuItems(AppState &state, const ProjectSnapshot &project, const PresentConfirm &presentConfirm);
