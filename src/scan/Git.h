#pragma once

#include "platform/Programs.h"

/// Runs Git in a folder so that it only reads what it was asked: it takes no optional lock, starts no file monitor,
/// shows no signature, never prompts, and is not led to another repository by our environment.
ShellOutcome runGit(const Programs &programs, const QString &folder, const QStringList &arguments,
                    std::chrono::milliseconds timeout);
