#include "model/WorkspaceRow.h"

#include "kit/Sandbox.h"

using testing::ElementsAre;

namespace {

class Rows : public testing::Test
{
protected:
    QList<WorkspaceRow> rows() const
    {
        ProjectSnapshot whole = project;
        whole.worktrees << tree;
        return workspaceRows({.projects = {whole}, .issues = issues}, {}, now);
    }

    WorkspaceRow row() const { return rows().value(project.worktrees.size()); }

    /// The six checks: "+" passed, "-" failed, "?" unverifiable.
    QString verdict() const
    {
        const CleanupEvaluation cleanup = row().cleanup();
        QString marks;
        for (const CleanupCheck &check : cleanup.checks)
            marks += !check.ok ? u'?' : *check.ok ? u'+' : u'-';
        EXPECT_EQ(cleanup.canClean, marks == u"++++++");
        return marks;
    }

    void run(int pid, int port, const QString &state = u"S"_s)
    {
        project.listeners.append({.pid = pid,
                                  .command = u"vite"_s,
                                  .port = port,
                                  .workingDirectory = tree.path,
                                  .cpuPercent = 40,
                                  .state = state});
    }

    ContainerSnapshot container(const QString &stack, const QString &state) const
    {
        return {.composeProject = stack, .workingDirectory = tree.path, .state = state, .mountSources = {tree.path}};
    }

    QDateTime now = QDateTime::currentDateTimeUtc();
    ProjectSnapshot project{.name = u"Shop"_s, .rootPath = u"/shop"_s};
    QList<ScanIssue> issues;
    WorktreeSnapshot tree{.path = u"/trees/cart"_s,
                          .branch = u"cart"_s,
                          .mergedInto = u"origin/main"_s,
                          .unpushedCommitCount = 0,
                          .behindCommitCount = 0,
                          .isDirty = false,
                          .dirtyFileCount = 0,
                          .lastActivity = now.addDays(-1)};
};

TEST_F(Rows, EachFaultAloneStopsACleanup)
{
    const std::pair<const char *, std::function<void()>> cases[] = {
        {"++++++", [&] { project.worktrees.append({tree.path + u"-2"_s}); }},
        {"++++++", [&] { project.sharedContainers << container({}, u"exited"_s); }},
        {"++++++", [&] { issues.append({.blocksCleanup = false}); }},
        {"-+++++", [&] { tree.isMainCheckout = true; }},
        {"-+++++", [&] { tree.isLocked = true; }},
        {"-+++++", [&] { tree.isPrunable = true; }},
        {"-+++++", [&] { tree.pathExists = false; }},
        {"-+++++", [&] { project.worktrees = {{tree.path + u"-2"_s}, {tree.path + u"/inner"_s}}; }},
        {"+-++++", [&] { tree.mergedInto.reset(); }},
        {"++-+++", [&] { tree.isDirty = true; }},
        {"++?+++", [&] { tree.isDirty.reset(); }},
        {"+++-++", [&] { tree.unpushedCommitCount = 1; }},
        {"+++?++", [&] { tree.unpushedCommitCount.reset(); }},
        {"++++-+", [&] { run(7, 3000); }},
        {"++++-+", [&] { run(7, 3000, u"T"_s); }},
        {"++++-+", [&] { run(7, 0); }},
        {"++++-+", [&] { project.containers << container({}, u"paused"_s); }},
        {"++++-+", [&] { project.sharedContainers << container({}, u"running"_s); }},
        {"++++?+", [&] { issues.append({.blocksCleanup = true}); }},
        {"+++++-", [&] { tree.lastActivity = now.addDays(-1).addSecs(1); }},
        {"+++++-", [&] { tree.lastActivity = now.addDays(2); }},
        {"+++++?", [&] { tree.lastActivity.reset(); }},
    };
    const auto sound = std::tuple(project, tree, issues);
    for (const auto &[marks, spoil] : cases) {
        std::tie(project, tree, issues) = sound;
        spoil();
        EXPECT_EQ(verdict(), QString::fromLatin1(marks));
    }
}

TEST_F(Rows, SayWhatIsKnownOfGitAndNoMore)
{
    EXPECT_EQ(row().doneBadge(), u"DONE"_s);
    tree.isDirty = true;
    tree.dirtyFileCount = 2;
    EXPECT_EQ(row().doneBadge(), u"DONE · NOT CLEAN"_s);
    tree.unpushedCommitCount = 1;
    EXPECT_EQ(row().doneBadge(), std::nullopt);
    EXPECT_EQ(row().gitStatusLine(), u"merged into origin/main · 2 uncommitted · 1 unpushed · idle 1d"_s);

    tree = {.path = tree.path};
    EXPECT_EQ(row().gitStatusLine(), u"Git state could not be read"_s);
    tree.isPrunable = true;
    EXPECT_THAT(row().gitStatusLine(), Says("lost track"));
    tree.pathExists = false;
    EXPECT_THAT(row().gitStatusLine(), Says("folder is gone"));
}

TEST_F(Rows, CountAProcessOnceHoweverManyPortsItHas)
{
    run(7, 5173);
    run(7, 3000);
    run(8, 0);
    run(9, -1, u"T"_s);
    project.containers << container(u"backend"_s, u"running"_s);
    project.containers.first().ports = u"0.0.0.0:80->80/tcp, [::]:80->80/tcp"_s;

    EXPECT_EQ(row().runtime.activeRuntimeCount(), 2);
    EXPECT_EQ(row().runtime.pausedRuntimeCount(), 1);
    EXPECT_EQ(row().runtime.totalCPUPercent(), 120);
    EXPECT_THAT(row().ports(), ElementsAre(80, 3000, 5173));
    EXPECT_TRUE(row().matches(u" shop CART 5173 vite backend"_s));
    EXPECT_FALSE(row().matches(u"shop checkout"_s));
}

TEST_F(Rows, PutRunningStacksFirstThenPausedOnes)
{
    project.containers = {container(u"a"_s, u"exited"_s),      container(u"b"_s, u"paused"_s),
                          container(u"app10"_s, u"running"_s), container({}, u"running"_s),
                          container(u"app2"_s, u"exited"_s),   container(u"app2"_s, u"running"_s)};

    EXPECT_THAT(mapped(row().runtime.composeStacks(), &ComposeStackSnapshot::projectName),
                ElementsAre(u"app2"_s, u"app10"_s, u"b"_s, u"a"_s));
}

TEST_F(Rows, WhatRunsOutsideAllWorktreesGetsARowOfItsOwn)
{
    run(7, 3000);
    EXPECT_THAT(mapped(rows(), &WorkspaceRow::id), ElementsAre(tree.path));
    project.listeners.first().workingDirectory = project.rootPath;
    EXPECT_THAT(mapped(rows(), &WorkspaceRow::id), ElementsAre(tree.path, u"project-runtime:/shop"_s));
    EXPECT_FALSE(rows().last().cleanup().canClean);
}

} // namespace
