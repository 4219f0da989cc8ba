#pragma once

#include "disk/insight/PullRequestRef.h"
#include "model/ProjectSnapshot.h"
#include "platform/Host.h"

#include <QHash>

/// The pull request of each linked worktree that has one.
struct PullRequestStates {
    QHash<QString, PullRequestRef> byWorktreePath;
    /// Sentences on the projects whose states are not known.
    QStringList notes;

    /// From the cache, after asking GitHub about the checkouts that are due.
    static PullRequestStates of(const Host &host, const QList<ProjectSnapshot> &projects, bool allowNetwork);
};
