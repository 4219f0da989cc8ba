#pragma once

#include "model/AppSettings.h"
#include "model/ProjectSnapshot.h"
#include "platform/Programs.h"

class RemoteFetcher;

/// The projects under the settings' roots, in order, with their worktrees and nothing that runs. `timeout` is for each
/// run of Git. Where the settings allow it, `fetcher` is asked to refresh the merge targets; it may be null.
QList<ProjectSnapshot> scanRepositories(const Programs &programs, const AppSettings &settings,
                                        std::chrono::milliseconds timeout, RemoteFetcher *fetcher);
