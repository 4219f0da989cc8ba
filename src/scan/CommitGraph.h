#pragma once

#include <QBitArray>
#include <QByteArrayList>
#include <QHash>

#include <optional>

/// A part of a repository's history. One run of Git reads it, and it then answers for all worktrees.
class CommitGraph
{
public:
    struct Commit {
        QByteArrayList parents;
        qint64 secondsSinceEpoch = 0;
        QByteArray subject;
    };

    /// With `git log -z`, this prints what `parse` reads.
    static constexpr QStringView format = u"--format=%H %ct %P%x00%s";
    static std::optional<CommitGraph> parse(const QByteArray &output);

    /// The commit with this full name, or null.
    const Commit *find(const QString &name) const;
    /// One bit for each commit of the graph, set for `name` and its ancestors.
    QBitArray historyOf(const QString &name) const;

private:
    QList<Commit> m_commits;
    QHash<QByteArray, qsizetype> m_positions;
};
