#include "app/palette/PaletteSearch.h"

#include "app/DashboardModel.h"
#include "app/palette/PaletteActions.h"
#include "base/Text.h"
#include "store/AppState.h"

#include <limits>

namespace {

constexpr int mostWorktrees = 8;
constexpr int mostRunningNow = 5;
constexpr int mostProjects = 5;
constexpr int mostDiskItems = 6;

/// The subjects of the candidates that have a rank, from the lowest rank upwards. Equal ranks keep their order.
template<typename Candidate, typename RankOf, typename Subject = std::identity>
QList<PaletteResult> best(const QList<Candidate> &candidates, qsizetype limit, RankOf rankOf, Subject subject = {})
{
    using Rank = std::invoke_result_t<RankOf, const Candidate &>::value_type;
    QList<std::pair<Rank, const Candidate *>> matches;
    for (const Candidate &candidate : candidates) {
        if (const std::optional<Rank> rank = rankOf(candidate))
            matches.append({*rank, &candidate});
    }
    limit = std::min(limit, matches.size());
    std::partial_sort(matches.begin(), matches.begin() + limit, matches.end());
    return mapped(matches.first(limit),
                  [&](const auto &match) { return PaletteResult{std::invoke(subject, *match.second)}; });
}

} // namespace

QList<ResultGroup> PaletteSearch::groups(const QString &typed) const
{
    const PaletteQuery query(typed);
    QList<ResultGroup> groups;
    if (query.isEmpty()) {
        groups = {{u"Running now"_s, worktrees(query)}};
    } else {
        groups = {{sectionTitle(m_state, AppSection::worktrees), worktrees(query)},
                  {u"Projects"_s, projects(query)},
                  {u"Disk"_s, diskItems(query)}};
    }
    groups.append({u"Actions"_s, actions(query)});
    groups.removeIf([](const ResultGroup &group) { return group.items.isEmpty(); });
    return groups;
}

QList<PaletteResult> PaletteSearch::worktrees(const PaletteQuery &query) const
{
    using Rank = std::tuple<PaletteQuery::Score, bool, qint64>;
    const auto rankOf = [&query](const WorkspaceRow &row) -> std::optional<Rank> {
        const bool isIdle = row.runtime.activeRuntimeCount() == 0;
        if (!row.worktree || (isIdle && query.isEmpty()))
            return std::nullopt;
        const auto score = query.rank(SearchFields({row.worktree->branch, row.project.name, row.worktree->path}));
        if (!score)
            return std::nullopt;
        return Rank(*score, isIdle, row.gitIdleMinutes().value_or(std::numeric_limits<qint64>::max()));
    };
    return best(m_state.rows(), query.isEmpty() ? mostRunningNow : mostWorktrees, rankOf);
}

QList<PaletteResult> PaletteSearch::projects(const PaletteQuery &query) const
{
    QList<ProjectSnapshot> byName = m_state.projects();
    std::ranges::stable_sort(byName, naturalLess, &ProjectSnapshot::name);
    return best(byName, mostProjects, [&query](const ProjectSnapshot &project) {
        return query.rank(SearchFields({project.name, project.rootPath}));
    });
}

QList<PaletteResult> PaletteSearch::diskItems(const PaletteQuery &query) const
{
    const std::optional<DiskScanResult> &scan = m_state.diskScan();
    if (!scan)
        return {};
    const auto collect = [&scan] {
        QList<DiskCandidate> all;
        for (const CacheDirItem &cache : scan->caches) {
            all.append({SearchFields({cache.name, cache.projectName, cache.path}),
                        {cache.path, cache.name, dotted({cache.projectName, cache.contextPath}), cache.bytes}});
        }
        for (const AgentSpaceItem &space : scan->agentSpaces)
            all.append(
                {SearchFields({space.title, space.detail}), {space.path, space.title, space.detail, space.bytes}});
        for (const ArtifactItem &file : scan->artifacts) {
            all.append({SearchFields({file.name, file.relativePath, file.projectName}),
                        {file.path, file.name, dotted({file.projectName, file.relativePath}), file.bytes}});
        }
        return all;
    };
    return best(
        m_diskCandidates.get({scan->caches, scan->agentSpaces, scan->artifacts}, collect), mostDiskItems,
        [&query](const DiskCandidate &candidate) { return query.rank(candidate.fields); }, &DiskCandidate::item);
}

QList<PaletteResult> PaletteSearch::actions(const PaletteQuery &query) const
{
    QList<PaletteResult> found;
    for (const PaletteAction &action : paletteActions(m_state, m_host)) {
        if (query.rank(SearchFields({action.title})))
            found.append({action});
    }
    return found;
}
