#pragma once

#include "base/Shell.h"

#include <QMap>

enum class Tool { git, docker, gh, ps, lsof, launchctl, xcrun, codesign, osascript, open, pkexec, renice };

/// Where the programs that we drive may be. They are started by absolute path, never looked up in PATH.
struct Programs {
    QMap<Tool, QStringList> candidates;

    /// The first candidate that is installed.
    std::optional<QString> find(Tool tool) const;

    ShellOutcome run(Tool tool, const QStringList &arguments, std::chrono::milliseconds timeout,
                     const ShellOptions &options = {}) const;
};
