#pragma once

#include "disk/insight/PullRequestRef.h"
#include "model/AppSettings.h"
#include "model/ProjectSnapshot.h"
#include "platform/Host.h"

#include <QHash>

enum class NetworkUse { forbidden, allowed };

/// Whoever lets us fetch from remotes lets us ask GitHub.
NetworkUse networkUseOf(const AppSettings &settings);

/// The pull request of each linked worktree that has one.
struct PullRequestStates {
    QHash<QString, PullRequestRef> byWorktreePath;
    /// Sentences on the projects whose states are not known.
    QStringList notes;

    /// From the cache, after asking GitHub about the checkouts that are due.
    static PullRequestStates of(const Host &host, const QList<ProjectSnapshot> &projects, NetworkUse network);
};
