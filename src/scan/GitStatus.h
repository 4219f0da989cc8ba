#pragma once

#include "model/WorktreeSnapshot.h"
#include "platform/Programs.h"
#include "scan/Git.h"

/// What is uncommitted in one checkout.
struct GitStatus {
    QList<DirtyEntry> entries;
    /// When the newest entry that is work, and still on disk, was modified.
    std::optional<QDateTime> lastChange;
};

/// The entries in the output of `git status --porcelain -z`, or nothing when the bytes are anything else.
std::optional<QList<DirtyEntry>> classifyPorcelain(const QByteArray &output);

/// Whether a status looks into the checkouts of submodules too. One of a checkout that has just been moved cannot: Git
/// links a submodule's checkout to its repository by a relative path, which leads nowhere from the new place.
enum class Submodules { lookedInto, leftOut };

/// The status of the checkout whose top is `folder`, or why it is unknown. No setting of the repository or of a
/// submodule hides a change from it, and no command that they configure runs.
Result<GitStatus> gitStatus(const Programs &programs, const QString &folder, std::chrono::milliseconds timeout,
                            Submodules submodules = Submodules::lookedInto);
/// The same, with Git's programs, time-out and count of runs out of time from `git`, in `folder`.
Result<GitStatus> gitStatus(const Git &git, const QString &folder, Submodules submodules = Submodules::lookedInto);
