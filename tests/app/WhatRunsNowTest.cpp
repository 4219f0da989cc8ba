#include "AppFixture.h"
#include "kit/Child.h"
#include "kit/TestFiles.h"
#include "kit/TrashCan.h"
#include "kit/Workspace.h"
#include "ui/common/KeyedList.h"
#include "ui/worktrees/WorktreesScreen.h"

#include <gmock/gmock.h>

namespace {

using namespace testing;

/// The window on real repositories and real processes, with a report that the program made itself.
class WhatRunsNow : public AppFixture
{
protected:
    WhatRunsNow() { useRealScans(); }

    void launchWithReport()
    {
        // Something to reclaim, or the page shows no report.
        shop.commit(u".gitignore"_s, "node_modules\n");
        shop.write(u"node_modules/.package-lock.json"_s, QByteArray(2 << 20, 'x'));
        state().settings.set(workspace.settings());
        scan();
        state().runDiskScan();
        ASSERT_TRUE(waitUntil([&] { return state().diskInsight() && !state().isDiskInsightScanning(); }));
        launch();
    }

    void goTo(const QString &page)
    {
        click(sidebar(), page);
        settleEvents();
    }

    QWidget *line(const QString &path)
    {
        settleEvents();
        const auto *const page = window()->findChild<WorktreesScreen *>();
        return page ? page->findChild<KeyedList *>()->widgetFor(path) : nullptr;
    }

    /// Every text and every tooltip that the window shows, one a line.
    std::string everythingShown()
    {
        settleEvents();
        QStringList shown = visibleTexts(window());
        for (const QWidget *widget : window()->findChildren<QWidget *>()) {
            if (widget->isVisible())
                shown << toolTipOf(widget);
        }
        return shown.join(u'\n').toStdString();
    }

    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const Checkout merged = shop.mergedWorktree(u"merged"_s);
};

} // namespace

TEST_F(WhatRunsNow, AStoppedServerIsNamedByNoRowCardOrTooltip)
{
    REQUIRE_OWN_PROCESSES();
    const Child server(u"vite"_s, merged.path, {u"listen"_s, u"orphan"_s});
    launchWithReport();
    goTo(u"Worktrees"_s);
    ASSERT_TRUE(line(merged.path));
    ASSERT_THAT(toolTipOf(line(merged.path)).toStdString(), HasSubstr("In use: vite working in this folder."));

    click(line(merged.path), u"Actions"_s);
    click(window(), u"Stop what's running…"_s);
    click(window(), u"Stop what's running"_s);
    ASSERT_TRUE(waitUntil([&] { return !server.isAlive() && !state().isMutationInProgress(); }));

    EXPECT_TRUE(waitUntil([&] { return visibleTexts(line(merged.path)).contains(u"merged · clean"_s); }));
    EXPECT_THAT(everythingShown(), Not(HasSubstr("vite")));
    goTo(u"Disk"_s);
    EXPECT_TRUE(waitUntil([&] { return showsText(window(), u"1 merged, clean worktree"_s); }));
    EXPECT_THAT(everythingShown(), AllOf(Not(HasSubstr("vite")), Not(HasSubstr("or in use"))));
}

TEST_F(WhatRunsNow, AWorktreeMovedToTheTrashLeavesTheReportAndItsCard)
{
    launchWithReport();
    goTo(u"Disk"_s);
    ASSERT_TRUE(waitUntil([&] { return showsText(window(), u"1 merged, clean worktree"_s); }));

    goTo(u"Worktrees"_s);
    ASSERT_TRUE(line(merged.path));
    click(line(merged.path), u"Actions"_s);
    click(window(), u"Remove worktree…"_s);
    click(window(), u"Remove Worktree"_s);
    ASSERT_TRUE(waitUntil([&] { return !line(merged.path); }));
    ASSERT_THAT(trashedPaths(), ElementsAre(merged.path));

    EXPECT_FALSE(state().diskInsight()->worktreeAt(merged.path));
    goTo(u"Disk"_s);
    EXPECT_FALSE(showsText(window(), u"merged, clean"_s));
}
