#pragma once

#include "base/Result.h"

#include <QMap>
#include <QStringList>

#include <chrono>
#include <optional>

struct ShellResult {
    QByteArray standardOutput;
    QByteArray standardError;
    /// 128 plus the signal's number when a signal ended the program.
    int exitCode = 0;

    /// The first line of its error output, or "exit 3" when it wrote none.
    QString complaint() const;
};

struct ShellTimeout {
    QString executable;
    QStringList arguments;
    std::chrono::milliseconds limit;
};

struct ShellError {
    QString message;
    /// Set when the program ran out of time, as opposed to not starting or flooding us.
    std::optional<ShellTimeout> timeout;
};

struct ShellOptions {
    /// Laid over the inherited environment. A name without a value is taken out of it.
    QMap<QString, std::optional<QString>> environment;
    QString currentDirectory;
};

using ShellOutcome = Result<ShellResult, ShellError>;

namespace Shell {

/// What one run may print, both outputs together, so that several at once stay small. A program that goes on printing
/// past it is ended, and its run fails: output cut short is never taken for all of it. One that has already ended may
/// leave a little more, whole.
constexpr qsizetype longestOutput = qsizetype(32) << 20;

/// Runs the program at an absolute path, without a shell or a terminal and with empty input, and blocks until it
/// ends. At the time-out the program and what it started are terminated, and killed 2 s later.
ShellOutcome run(const QString &executable, const QStringList &arguments, std::chrono::milliseconds timeout,
                 const ShellOptions &options = {});

/// The output of a run that ended with exit code 0, or nothing.
std::optional<QByteArray> outputOf(const ShellOutcome &outcome);

std::optional<QString> firstExecutable(const QStringList &paths);

} // namespace Shell
