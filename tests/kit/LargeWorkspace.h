#pragma once

#include <QStringList>

/// Fills `root` with repositories of five checkouts each, with 500 files in each checkout: the main one, and worktrees
/// that are merged, pushed, unpushed, and merged with uncommitted work. Gives the paths of all checkouts.
QStringList buildLargeWorkspace(const QString &root, int repositoryCount);
