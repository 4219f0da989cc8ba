#include "disk/insight/PullRequestStates.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Parallel.h"
#include "disk/insight/PullRequestCache.h"
#include "scan/Git.h"

namespace {

constexpr int parallelFetches = 4;
constexpr auto ancestryTimeout = 20s;

bool hasLinkedWorktree(const ProjectSnapshot &project)
{
    return !std::ranges::all_of(project.worktrees, &WorktreeSnapshot::isMainCheckout);
}

QString checkoutOf(const ProjectSnapshot &project)
{
    const WorktreeSnapshot *main = findBy(project.worktrees, &WorktreeSnapshot::isMainCheckout, true);
    return main ? main->path : project.rootPath;
}

Result<> refresh(PullRequestCache &cache, const Host &host, const QStringList &checkouts)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QStringList due = filtered(checkouts, [&](const QString &checkout) { return cache.isDue(checkout, now); });
    if (due.isEmpty())
        return {};
    if (!host.programs.find(Tool::gh)) {
        return Failure{
            u"GitHub CLI (gh) not found, so pull request states are unknown; only Git's own merge check counts."_s};
    }
    const auto fetched = Parallel::map(due, parallelFetches, [&](const QString &checkout) {
        return PullRequestCache::fetch(host.programs, checkout, now);
    });
    for (qsizetype index = 0; index < due.size(); ++index)
        cache.entries.insert(due[index], fetched[index]);
    cache.save(host.places.support);
    return {};
}

/// A branch's name may be used again, and work may go on after a merge. Only the commits tell.
bool holdsWorktree(const Programs &programs, const QString &commit, const WorktreeSnapshot &worktree)
{
    if (!isObjectName(commit.toUtf8()) || !isObjectName(worktree.head.toUtf8()))
        return false;
    const QStringList arguments{u"merge-base"_s, u"--is-ancestor"_s, worktree.head, commit};
    return commit == worktree.head || Shell::outputOf(runGit(programs, worktree.path, arguments, ancestryTimeout));
}

} // namespace

PullRequestStates PullRequestStates::of(const Host &host, const QList<ProjectSnapshot> &projects, bool allowNetwork)
{
    PullRequestStates states;
    const auto candidates = filtered(projects, hasLinkedWorktree);
    auto cache = PullRequestCache::load(host.places.support);
    if (allowNetwork) {
        if (const auto refreshed = refresh(cache, host, mapped(candidates, checkoutOf)); !refreshed)
            states.notes << refreshed.error();
    }

    for (const ProjectSnapshot &project : candidates) {
        const PullRequestCache::Entry entry = cache.entries.value(checkoutOf(project));
        if (entry.problem)
            states.notes << project.name + u": "_s + *entry.problem;
        for (const WorktreeSnapshot &worktree : project.worktrees) {
            if (worktree.isMainCheckout || !entry.byBranch.contains(worktree.branch))
                continue;
            const auto [ref, headCommit] = entry.byBranch[worktree.branch];
            if (ref.state != PullRequestRef::State::merged || holdsWorktree(host.programs, headCommit, worktree))
                states.byWorktreePath.insert(worktree.path, ref);
        }
    }
    return states;
}
