#pragma once

#include "platform/Processes.h"
#include "platform/Programs.h"

#include <memory>

/// The processes as ps and lsof tell them.
std::shared_ptr<Processes> macProcesses(const Programs &programs);

/// The output of a ps that succeeded, with times and numbers in the one form that we read, whatever the user's
/// language.
std::optional<QByteArray> runPs(const Programs &programs, const QStringList &arguments,
                                std::chrono::seconds timeout = std::chrono::seconds(10));
