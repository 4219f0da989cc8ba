#pragma once

#include <QDateTime>

#include <optional>

/// What the log of a worktree's HEAD says about the work done there.
struct Reflog {
    /// The time written in the last entry. The file's own time would not do: `git gc` rewrites it.
    std::optional<QDateTime> lastEntryAt;
    bool recordsCommit = false;
};

Reflog parseReflog(const QByteArray &bytes);

/// The log in a checkout's own Git folder. Where there is none, the time at which HEAD was written stands in.
Reflog readReflog(const QString &gitFolder);
