#pragma once

/// The state filter of the Worktrees page. Other pages hand one over to open that page filtered.
enum class WorktreeKindFilter { all, running, safe, decision, inactive, broken };
