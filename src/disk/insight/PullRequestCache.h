#pragma once

#include "disk/insight/PullRequestRef.h"
#include "platform/Programs.h"

#include <QDateTime>
#include <QHash>

/// What GitHub last said about the branches of each checkout. It is kept in "pull-requests.json".
struct PullRequestCache {
    struct PullRequest {
        PullRequestRef ref;
        /// The last commit that it holds. Empty when that is not known.
        QString headCommit;

        bool operator==(const PullRequest &) const = default;
    };
    using ByBranch = QHash<QString, PullRequest>;

    struct Entry {
        QDateTime fetchedAt;
        ByBranch byBranch;
        /// Why there are no states.
        std::optional<QString> problem;

        bool operator==(const Entry &) const = default;
    };

    QHash<QString, Entry> entries;

    /// A checkout is asked about once an hour, whether that works or not.
    bool isDue(const QString &checkout, const QDateTime &now) const;

    /// Asks the GitHub CLI, and blocks until it answers.
    static Entry fetch(const Programs &programs, const QString &checkout, const QDateTime &now);
    /// The pull request with the highest number for each branch, or nothing when the answer is no list of objects.
    static std::optional<ByBranch> parse(const QByteArray &answer);

    /// Empty when the file is missing or any part of it is damaged.
    static PullRequestCache load(const QString &supportFolder);
    void save(const QString &supportFolder) const;
};
