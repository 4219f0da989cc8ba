#include "scan/CommitGraph.h"

#include "scan/Git.h"

#include <algorithm>

std::optional<CommitGraph> CommitGraph::parse(const QByteArray &output)
{
    const auto fields = terminatedFields(output, '\0');
    if (!fields || fields->size() % 2 != 0)
        return std::nullopt;

    CommitGraph graph;
    for (qsizetype index = 0; index < fields->size(); index += 2) {
        const QByteArrayList words = fields->at(index).trimmed().split(' ');
        bool hasTime = false;
        const Commit commit{words.mid(2), words.value(1).toLongLong(&hasTime), fields->at(index + 1)};
        if (!hasTime || !isObjectName(words.first()) || !std::ranges::all_of(commit.parents, isObjectName))
            return std::nullopt;
        graph.m_positions.insert(words.first(), graph.m_commits.size());
        graph.m_commits << commit;
    }
    return graph;
}

const CommitGraph::Commit *CommitGraph::find(const QString &name) const
{
    const qsizetype position = m_positions.value(name.toLatin1(), -1);
    return position < 0 ? nullptr : &m_commits[position];
}

QBitArray CommitGraph::historyOf(const QString &name) const
{
    QBitArray history(m_commits.size());
    for (QByteArrayList pending{name.toLatin1()}; !pending.isEmpty();) {
        const qsizetype position = m_positions.value(pending.takeLast(), -1);
        if (position < 0 || history.testBit(position))
            continue;
        history.setBit(position);
        pending << m_commits[position].parents;
    }
    return history;
}
