#pragma once

#include "disk/insight/LaunchAgentProblem.h"
#include "platform/Host.h"

namespace LaunchAgentInspector {

/// The user's LaunchAgents that keep restarting or flood a log, the most often started first. It blocks.
QList<LaunchAgentProblem> problems(const Host &host);

} // namespace LaunchAgentInspector
