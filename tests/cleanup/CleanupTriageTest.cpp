#include "cleanup/CleanupTriage.h"

#include "SuggestionsFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class Triage : public SuggestionsFixture
{
protected:
    CleanupTriage triage() const { return CleanupTriage::make(rows(), settings); }
    static QStringList names(const QList<WorkspaceRow> &rows) { return mapped(rows, &WorkspaceRow::displayName); }

    WorktreeSnapshot draft(const QString &branch, std::chrono::seconds idle) const
    {
        WorktreeSnapshot worktree = idleFor(idle, MadeUp::worktree(branch));
        worktree.unpushedCommitCount = 1;
        return worktree;
    }
};

TEST_F(Triage, SortsEachWorktreeIntoItsListUnlessItIsIgnored)
{
    const auto serving = MadeUp::mergedWorktree(u"serving"_s);
    auto unclean = MadeUp::mergedWorktree(u"unclean"_s);
    unclean.isDirty = true;
    unclean.dirtyFileCount = 2;
    auto broken = MadeUp::worktree(u"broken"_s);
    broken.isPrunable = true;
    auto unknown = draft(u"unknown"_s, 3 * day);
    unknown.isDirty.reset();
    snapshot.projects = {
        MadeUp::project(u"shop"_s,
                        {MadeUp::mergedWorktree(u"done"_s), serving, unclean, broken, unknown,
                         MadeUp::worktree(u"pushed"_s), draft(u"recent"_s, day), draft(u"idle"_s, day + 1min)})};
    snapshot.projects[0].listeners = {MadeUp::server(4242, 3000, serving.path)};

    const CleanupTriage sorted = triage();
    EXPECT_THAT(names(sorted.safe), ElementsAre("done"));
    EXPECT_THAT(names(sorted.stale), ElementsAre("serving"));
    EXPECT_THAT(names(sorted.mergedUnclean), ElementsAre("unclean"));
    EXPECT_THAT(names(sorted.prunable), ElementsAre("broken"));
    EXPECT_THAT(names(sorted.triage), ElementsAre("idle"));

    for (const WorkspaceRow &row : rows())
        settings.ignoredCleanupTargets << row.path() + u"/./"_s;
    const CleanupTriage rest = triage();
    EXPECT_THAT(names(rest.safe + rest.stale + rest.mergedUnclean + rest.prunable + rest.triage), IsEmpty());
}

TEST_F(Triage, AProjectIsAbandonedAfterThirtyWholeQuietDays)
{
    const auto add = [&](const QString &name, std::chrono::seconds idle) -> ProjectSnapshot & {
        ProjectSnapshot project = MadeUp::project(name, {draft(name + u"-draft"_s, 90 * day)});
        project.worktrees[0].lastActivity = ago(idle);
        return snapshot.projects.emplaceBack(project);
    };
    add(u"almost"_s, 30 * day - 1min);
    add(u"month"_s, 30 * day);
    add(u"older"_s, 45 * day);
    add(u"undated"_s, 45 * day).worktrees[1].lastActivity.reset();
    settings.ignoredAbandonedProjectPaths << add(u"wanted"_s, 45 * day).rootPath;
    settings.ignoredCleanupTargets << add(u"partly-ignored"_s, 45 * day).worktrees[1].path;
    ProjectSnapshot &paused = add(u"paused"_s, 45 * day);
    paused.containers = {MadeUp::container(u"web"_s, u"db"_s, paused.rootPath)};
    paused.containers[0].state = u"paused"_s;

    const CleanupTriage sorted = triage();
    EXPECT_THAT(mapped(sorted.abandoned,
                       [](const AbandonedProject &entry) { return std::pair(entry.project.name, entry.days); }),
                ElementsAre(std::pair(u"older"_s, 45), std::pair(u"month"_s, 30)));
    EXPECT_THAT(names(sorted.triage), ElementsAre("almost-draft", "wanted-draft", "paused-draft"));
}

} // namespace
