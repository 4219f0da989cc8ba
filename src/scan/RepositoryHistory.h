#pragma once

#include "scan/Git.h"

#include <QDateTime>
#include <QHash>

/// The branch of origin into which finished work is merged.
struct MergeTarget {
    /// "main".
    QString branch;
    QString commit;

    /// "origin/main".
    QString name() const;
};

/// What the history says of one commit that a worktree is at.
struct HeadFacts {
    QString subject;
    std::optional<QDateTime> committedAt;
    bool isInTarget = false;
    std::optional<int> behindCount;
    std::optional<int> unpushedCount;
};

struct RepositoryHistory {
    std::optional<MergeTarget> target;
    /// A commit about which Git said nothing is left out.
    QHash<QString, HeadFacts> heads;
};

/// Runs Git at most four times, however many commits it is asked about.
RepositoryHistory readHistory(const Git &git, QStringList heads);
