#pragma once

#include "cleanup/MassAction.h"

#include <optional>

// The pieces that the models of the stages are made of.

enum class StepState { waiting, working, done, failed };

struct StageTile {
    QString label;
    QString value;
    QString caption;
    std::optional<bool> ok;

    bool operator==(const StageTile &) const = default;
};

/// How far the work on one category has come.
struct StageStep {
    CleanupCategory category = CleanupCategory::worktrees;
    QString detail;
    StepState state = StepState::waiting;
    /// Shown in place of the mark, for work that can be counted.
    std::optional<double> progress;

    bool operator==(const StageStep &) const = default;
};
