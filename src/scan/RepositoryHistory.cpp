#include "scan/RepositoryHistory.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "scan/CommitGraph.h"

namespace {

constexpr QStringView originReferences = u"refs/remotes/origin/";

std::optional<MergeTarget> readMergeTarget(const Git &git)
{
    const QString origin = originReferences.toString();
    // Git sorts by name, which happens to be the order of preference.
    const QStringList candidates{origin + u"HEAD"_s, origin + u"main"_s, origin + u"master"_s};
    const auto output =
        git.output(QStringList{u"for-each-ref"_s, u"--format=%(objectname) %(refname) %(symref)"_s} + candidates);
    if (!output)
        return std::nullopt;
    for (const QByteArray &line : output->split('\n')) {
        const QStringList words = QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
        if (candidates.contains(words.value(1)) && isObjectName(words.first().toLatin1())
            && words.last().startsWith(origin) && words.last() != candidates.first())
            return MergeTarget{words.last().mid(origin.size()), words.first()};
    }
    return std::nullopt;
}

std::optional<CommitGraph> readGraph(const Git &git, const QStringList &revisions)
{
    const QStringList log{u"log"_s, u"-z"_s, u"--encoding=UTF-8"_s, u"--ignore-missing"_s,
                          CommitGraph::format.toString()};
    const auto output = git.output(log + revisions + QStringList{u"--"_s});
    return output ? CommitGraph::parse(*output) : std::nullopt;
}

/// The tips and all in which their histories differ, down to an ancestor that they share.
std::optional<CommitGraph> readDivergence(const Git &git, QStringList tips)
{
    tips.removeDuplicates();
    if (tips.size() == 1)
        return readGraph(git, {u"--no-walk"_s, tips.first()});
    const auto base = git.output(QStringList{u"merge-base"_s, u"--octopus"_s} + tips);
    if (base && isObjectName(base->trimmed()))
        tips << u"--not"_s << QString::fromLatin1(base->trimmed()) + u"^@"_s;
    return readGraph(git, tips);
}

HeadFacts factsOf(const CommitGraph::Commit &commit)
{
    const auto time = QDateTime::fromSecsSinceEpoch(commit.secondsSinceEpoch, Qt::UTC);
    return {QString::fromUtf8(commit.subject), time.isValid() ? std::optional(time) : std::nullopt};
}

void compareWithTarget(RepositoryHistory &history, const CommitGraph &graph)
{
    if (!history.target || !graph.find(history.target->commit))
        return;
    const QBitArray merged = graph.historyOf(history.target->commit);
    for (auto [head, facts] : history.heads.asKeyValueRange()) {
        const QBitArray own = graph.historyOf(head);
        facts.isInTarget = (own & merged) == own;
        facts.behindCount = int((merged & ~own).count(true));
        if (facts.isInTarget)
            facts.unpushedCount = 0;
    }
}

void countUnpushed(RepositoryHistory &history, const Git &git)
{
    const QStringList unmerged =
        filtered(history.heads.keys(), [&](const QString &head) { return !history.heads[head].isInTarget; });
    if (unmerged.isEmpty())
        return;
    if (const auto unpushed = readGraph(git, unmerged + QStringList{u"--not"_s, u"--remotes"_s})) {
        for (const QString &head : unmerged)
            history.heads[head].unpushedCount = int(unpushed->historyOf(head).count(true));
    }
}

} // namespace

QString MergeTarget::name() const
{
    return u"origin/"_s + branch;
}

RepositoryHistory readHistory(const Git &git, QStringList heads)
{
    RepositoryHistory history{.target = readMergeTarget(git)};
    heads.removeAll(QString());
    if (heads.isEmpty())
        return history;
    const auto graph = history.target ? readDivergence(git, heads + QStringList{history.target->commit})
                                      : readGraph(git, QStringList{u"--no-walk"_s} + heads);
    if (!graph)
        return history;

    for (const QString &head : heads) {
        if (const auto *commit = graph->find(head))
            history.heads.insert(head, factsOf(*commit));
    }
    compareWithTarget(history, *graph);
    countUnpushed(history, git);
    return history;
}
