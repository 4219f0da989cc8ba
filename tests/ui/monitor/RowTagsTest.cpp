#include "ui/monitor/RowTags.h"

#include "ui/common/Tokens.h"
#include "ui/monitor/RowFixture.h"
#include "ui/monitor/RuntimeDots.h"

using testing::ElementsAre;
using RowTags = RowFixture;

TEST_F(RowTags, TheTwoLowestWebPortsGetTagsAndTheOthersAreCounted)
{
    addServer(10, 3000);
    addServer(11, 22);
    addServer(12, -1);
    addContainer(u"stack"_s, u"web"_s).ports = u"0.0.0.0:8080->80/tcp, 0.0.0.0:8443->443/tcp"_s;
    serveWeb({{3000, u"http"_s}, {8080, u"https"_s}, {8443, u"https"_s}});
    const WorkspaceRow shown = row();

    bool isExpanded = false;
    QWidget window;
    auto *tags = new PortTags(state());
    auto *more = new MorePortsTag([&] { isExpanded = true; });
    hStack(6, {tags, more}).into(&window);
    tags->setEntries(rowPortTags(shown, state()));
    more->setEntries(rowHiddenPorts(shown, state()));
    showWindow(window);

    EXPECT_THAT(visibleTexts(&window), ElementsAre(u":3000 node"_s, u"web"_s, u"+2"_s));
    EXPECT_EQ(toolTipOf(more), u":22 node  ·  :8443 web\nClick to expand the row."_s);
    click(more);
    EXPECT_TRUE(isExpanded);

    click(&window, u"web"_s);
    EXPECT_TRUE(desktop->opened.isEmpty());
    click(&window, u"Open"_s);
    EXPECT_THAT(desktop->opened, ElementsAre(state().webURL(8080)));
}

TEST_F(RowTags, TheStatusLineSaysWhatMattersMost)
{
    addServer(10, 3000);
    EXPECT_EQ(rowMeta(row()), u"idle 3d"_s);
    worktree().lastActivity = state().now();
    EXPECT_EQ(rowMeta(row()), u"active now"_s);
    worktree().lastActivity.reset();
    EXPECT_EQ(rowMeta(row()), QString());

    project.listeners[0].agentChat = u"Claude"_s;
    EXPECT_EQ(rowMeta(row()), u"claude · active"_s);
    project.listeners[0].ownWorkingDirectory = worktree().path + u"-docs"_s;
    EXPECT_EQ(rowMeta(row()), u"claude · in feature-docs"_s);

    worktree().mergedInto = u"origin/main"_s;
    EXPECT_EQ(rowMeta(row()), u"done · still running"_s);
    project.listeners[0].state = u"T"_s;
    EXPECT_EQ(rowMeta(row()), u"paused"_s);
}

TEST_F(RowTags, TheDotIsRedAtAThresholdAndGlowsOnlyForUnfinishedWork)
{
    const auto dot = [this] { return RuntimeStatusDot::styleOf(row()); };
    addServer(10, 3000);
    EXPECT_EQ(dot(), (DotStyle{.fill = DS::rGreen, .glows = true}));
    worktree().mergedInto = u"origin/main"_s;
    EXPECT_EQ(dot(), DotStyle{.fill = DS::white(0.35)});
    project.listeners[0].cpuPercent = state().settings().highCPUThreshold;
    EXPECT_EQ(dot(), DotStyle{.fill = DS::rRed});
}
