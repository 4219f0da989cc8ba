#pragma once

#include "model/AppSettings.h"
#include "model/ProjectSnapshot.h"
#include "platform/Programs.h"

class RemoteFetcher;
class Trash;

/// The projects under the settings' roots, in order, with their worktrees and nothing that runs. `timeout` is for each
/// run of Git. Where the settings allow it, `fetcher` is asked to refresh the merge targets; it may be null.
QList<ProjectSnapshot> scanRepositories(const Programs &programs, const AppSettings &settings,
                                        std::chrono::milliseconds timeout, RemoteFetcher *fetcher);

/// Tells of each broken record whose folder a move left in the Trash where it lies there. It reads the Trash's notes
/// that name the worktree's path and the ".git" of the folders they name; Git is not asked and nothing is walked.
void findFoldersInTrash(QList<ProjectSnapshot> &projects, const Trash &trash);
