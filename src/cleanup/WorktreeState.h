#pragma once

#include "platform/Programs.h"

#include <QString>

#include <optional>

// What Git's status leaves out about a checkout, though moving it would lose work.

/// Which operation of Git's is half done in the checkout whose own Git folder this is, as a sentence. Its state lies in
/// that folder and goes with the record.
std::optional<QString> unfinishedOperation(const QString &gitFolder);
/// As `unfinishedOperation`, for the repository of a submodule, which the sentence names.
std::optional<QString> unfinishedOperationInSubmodule(const QString &gitFolder, const QString &submodule);

/// Why the checkout at `folder` must stay because of a tracked file that Git was told to overlook (skip-worktree or
/// assume-unchanged) and that differs from the index as Git compares them: its mode, or its contents after the line
/// endings and encoding that Git would convert, in the checkout or in any submodule checked out in it. A file that is
/// absent is left out by a sparse checkout and is no change. Nothing runs of the repository's: a file that passes
/// through a filter cannot be compared, and keeps it.
std::optional<QString> overlookedChange(const Programs &programs, const QString &folder);
