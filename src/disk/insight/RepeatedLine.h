#pragma once

#include "disk/insight/LaunchAgentProblem.h"

/// The one line that makes up most of the end of a large log, if there is one.
std::optional<LaunchAgentProblem::RepeatedLine> repeatedLineInLog(const QString &logPath);
