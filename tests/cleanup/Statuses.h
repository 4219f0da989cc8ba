#pragma once

#include "kit/Sandbox.h"
#include "model/MassActionStatus.h"

/// Matches a failed step whose sentence contains the text.
MATCHER_P(FailsWith, text, "")
{
    *result_listener << "which says " << arg.text;
    return arg.isFailure() && arg.text.contains(QString(text));
}

/// Matches a step that succeeded with exactly this sentence.
MATCHER_P(SucceedsWith, text, "")
{
    *result_listener << "which says " << arg.text;
    return arg == MassActionStatus::success(QString(text));
}
