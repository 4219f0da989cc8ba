#include "model/WorkspaceRow.h"

#include "base/Text.h"
#include "model/Formatters.h"
#include "model/Wording.h"

namespace {

/// Every folder of a project or worktree that exists, in text order, so that those inside a folder stand together.
QStringList sortedCheckoutPaths(const QList<ProjectSnapshot> &projects)
{
    QStringList paths;
    for (const ProjectSnapshot &project : projects) {
        paths << project.rootPath;
        for (const WorktreeSnapshot &worktree : project.worktrees) {
            if (worktree.pathExists)
                paths << worktree.path;
        }
    }
    paths.sort();
    return paths;
}

bool holdsAny(const QString &folder, const QStringList &sortedPaths)
{
    const QString prefix = folder + u'/';
    const auto next = std::ranges::lower_bound(sortedPaths, prefix);
    return next != sortedPaths.end() && next->startsWith(prefix);
}

} // namespace

QString WorkspaceRow::displayName() const
{
    return worktree ? worktree->branch : projectDisplayName(project);
}

RuntimeScope WorkspaceRow::scope() const
{
    return worktree ? RuntimeScope::worktree(project.id(), worktree->path) : RuntimeScope::project(project.id());
}

std::optional<qint64> WorkspaceRow::gitIdleMinutes() const
{
    if (!worktree || !worktree->lastActivity)
        return std::nullopt;
    return std::max<qint64>(0, worktree->lastActivity->secsTo(now) / 60);
}

QString WorkspaceRow::gitStatusLine() const
{
    if (!worktree)
        return Wording::pick(u"Not started from a specific worktree"_s, u"Not started from a specific project copy"_s);
    if (!worktree->pathExists || worktree->folderInTrash)
        return dotted({worktree->folderInTrash ? u"folder is in the Trash"_s : u"folder is gone"_s,
                       worktree->isLocked ? u"locked"_s : u"Git still lists it"_s});
    if (worktree->isPrunable)
        return u"Git has lost track of the folder"_s;

    QStringList facts;
    if (worktree->mergedInto)
        facts << u"merged into "_s + *worktree->mergedInto;
    if (!worktree->hasKnownGitState())
        facts << u"Git state could not be read"_s;
    if (worktree->dirtyFileCount > 0)
        facts << u"%1 uncommitted"_s.arg(*worktree->dirtyFileCount);
    if (worktree->unpushedCommitCount > 0)
        facts << u"%1 unpushed"_s.arg(*worktree->unpushedCommitCount);
    if (facts.isEmpty())
        facts << u"clean"_s;
    if (worktree->isLocked)
        facts << u"locked"_s;
    if (const auto idle = gitIdleMinutes())
        facts << (*idle < 1 ? u"active now"_s : u"idle "_s + formattedInterval(*idle));
    return dotted(facts);
}

bool WorkspaceRow::isSettledMerged() const
{
    return worktree && worktree->isCleanMergedCandidate();
}

bool WorkspaceRow::isMergedButUnclean() const
{
    return worktree && worktree->isMergedAndPushed() && worktree->isDirty == true;
}

std::optional<QString> WorkspaceRow::doneBadge() const
{
    if (isMergedButUnclean())
        return u"DONE · NOT CLEAN"_s;
    return isSettledMerged() ? std::optional(u"DONE"_s) : std::nullopt;
}

QList<CleanupCheck> WorkspaceRow::doneEvidence() const
{
    const WorktreeSnapshot facts = worktree.value_or(WorktreeSnapshot());
    const auto isZero = [](std::optional<int> count) { return count ? std::optional(*count == 0) : std::nullopt; };
    const auto idle = gitIdleMinutes();
    return {
        {facts.mergedInto.has_value(), u"Branch merged into "_s + facts.mergedInto.value_or(u"main"_s)},
        {isZero(facts.dirtyFileCount), u"No uncommitted changes"_s},
        {isZero(facts.unpushedCommitCount), u"No unpushed commits"_s},
        {true, u"No Git activity for "_s + (idle ? formattedInterval(*idle) : u"a long time"_s)},
    };
}

bool WorkspaceRow::exceedsThresholds() const
{
    return runtime.totalCPUPercent() >= settings.highCPUThreshold
        || runtime.totalResidentMemoryBytes() >= settings.highMemoryThresholdBytes;
}

QList<int> WorkspaceRow::ports() const
{
    QList<int> all = mapped(runtime.listeners, &ProcessListener::port);
    for (const ContainerSnapshot &container : runtime.containers)
        all << publishedPorts(container.ports);
    all.removeIf([](int port) { return port <= 0; });
    std::ranges::sort(all);
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

bool WorkspaceRow::matches(const QString &query) const
{
    const QStringList words = query.toLower().split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return true;

    QStringList names{project.name, project.rootPath, displayName(), path()};
    names << mapped(ports(), [](int port) { return QString::number(port); });
    names << mapped(runtime.listeners, &ProcessListener::command);
    for (const ComposeStackSnapshot &stack : runtime.composeStacks())
        names << stack.projectName << stack.displayName();
    const QString text = names.join(u' ').toLower();
    return std::ranges::all_of(words, [&](const QString &word) { return text.contains(word); });
}

QList<WorkspaceRow> workspaceRows(const SnapshotScanResult &snapshot, const AppSettings &settings, const QDateTime &now)
{
    const QStringList checkouts = sortedCheckoutPaths(snapshot.projects);
    const bool runtimeIsKnown = snapshot.cleanupEvidenceIsComplete();

    QList<WorkspaceRow> rows;
    for (const ProjectSnapshot &project : snapshot.projects) {
        for (const WorktreeSnapshot &worktree : project.worktrees) {
            rows.append({project, worktree, project.runtime(worktree), settings, now,
                         holdsAny(worktree.path, checkouts), runtimeIsKnown, snapshot.stopLimits()});
        }
        if (const RuntimeScopeSnapshot outside = project.unassignedRuntime(); outside.isOccupied())
            rows.append({project, std::nullopt, outside, settings, now, false, runtimeIsKnown, snapshot.stopLimits()});
    }
    return rows;
}
