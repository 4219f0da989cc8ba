#include "ui/worktrees/WorktreesScreen.h"

#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/common/KeyedList.h"
#include "ui/common/Label.h"
#include "ui/common/Overlay.h"
#include "ui/common/ScrollPage.h"
#include "ui/common/StatusDot.h"
#include "ui/worktrees/WorktreeMenus.h"

#include <QScrollBar>

#include <gmock/gmock.h>

namespace {

using namespace testing;

class WorktreesPage : public StoreFixture
{
protected:
    WorktreeSnapshot idleFor(std::chrono::hours time, WorktreeSnapshot worktree)
    {
        worktree.lastActivity = state().now().addDuration(-time);
        return worktree;
    }

    /// The branches of each group, joined.
    QStringList listed(const WorktreesChoice &choice)
    {
        return mapped(worktreesModel(state(), choice).groups, [&](const WorktreeGroup &group) {
            return mapped(group.positions, [&](qsizetype at) { return state().rows().at(at).displayName(); })
                .join(u' ');
        });
    }

    QWidget *line(const QString &id)
    {
        settleEvents();
        return window.findChild<KeyedList *>()->widgetFor(id);
    }

    const WorktreeSnapshot done = MadeUp::mergedWorktree(u"done"_s);
    const WorktreeSnapshot cart = MadeUp::worktree(u"cart"_s);
    ProjectSnapshot shop = MadeUp::project(u"shop"_s, {done, cart});
    const ProjectSnapshot blog = MadeUp::project(u"blog"_s, {MadeUp::worktree(u"draft"_s)});
    PageHost<WorktreesScreen> window{state()};
};

TEST_F(WorktreesPage, GoesFromLoadingOverEmptyToAListWithItsProblems)
{
    EXPECT_THAT(visibleTexts(&window),
                ElementsAre(u"Mapping your worktrees"_s, u"Every Git worktree in your project folders."_s,
                            u"Mapping projects and worktrees…"_s));
    show({});
    EXPECT_THAT(visibleTexts(&window), IsSupersetOf({u"In 0 projects"_s, u"No worktrees found"_s}));
    EXPECT_FALSE(showsText(&window, u"Clear filters"_s));

    show({.projects = {shop}, .issues = {{ScanSource::docker, u"Docker refused."_s}}});
    EXPECT_THAT(visibleTexts(&window), IsSupersetOf({u"3 worktrees"_s, u"In 1 project"_s}));
    EXPECT_TRUE(showsText(&window, u"Docker refused."_s));
    EXPECT_FALSE(showsText(&window, u"Clean up in Smart Scan"_s));

    show({{shop}});
    publish(state().diskScan, DiskScanResult{.rootSizes = {{done.path, 3 << 20}}});
    publish(state().diskInsight,
            DiskInsightReport{
                .worktrees = {{.path = done.path, .bytes = 900 << 20}, {.path = cart.path, .bytes = 4 << 20}}});
    EXPECT_TRUE(showsText(&window, u"In 1 project · 7 MB on disk · 1 ready to clean"_s));
    click(&window, u"Clean up in Smart Scan"_s);
    EXPECT_EQ(state().smartScanStage(), AppState::SmartScanStage::results);
    EXPECT_EQ(state().pendingDashboardFilter(), AppSection::smartScan);

    state().settings.edit([](AppSettings &settings) { settings.plainLanguage = true; });
    state().saveSettings();
    EXPECT_TRUE(showsText(&window, u"3 project copies"_s));
}

TEST_F(WorktreesPage, SortsInsideEachProjectAndKeepsNamesakesApart)
{
    const WorktreeSnapshot ten = idleFor(1h, MadeUp::worktree(u"fix10"_s));
    const WorktreeSnapshot two = idleFor(5h, MadeUp::worktree(u"fix2"_s));
    WorktreeSnapshot undated = MadeUp::worktree(u"api"_s);
    undated.lastActivity.reset();
    ProjectSnapshot namesake = MadeUp::project(u"clone"_s);
    namesake.name = u"app10"_s;
    show({{MadeUp::project(u"app10"_s, {undated, two, ten}), namesake, MadeUp::project(u"app2"_s, {cart})}});
    publish(state().diskScan, DiskScanResult{.rootSizes = {{ten.path, 5}, {two.path, 9}}});

    EXPECT_THAT(listed({}), ElementsAre(u"main cart"_s, u"main fix10 fix2 api"_s, u"main"_s));
    EXPECT_EQ(listed({.sort = WorktreeSort::name}).at(1), u"api fix2 fix10 main"_s);
    EXPECT_EQ(listed({.sort = WorktreeSort::size}).at(1), u"fix2 fix10 main api"_s);

    click(&window, u"Last activity"_s);
    click(&window, u"Size on disk"_s);
    EXPECT_LT(line(two.path)->y(), line(ten.path)->y());
}

TEST_F(WorktreesPage, TakesOnlyItsOwnHandOffsAndClearsEveryFilterAtOnce)
{
    show({{blog, shop}});
    state().pendingSearch.set({{AppSection::monitor, u"cart"_s}});
    EXPECT_TRUE(line(done.path));
    EXPECT_TRUE(state().pendingSearch());

    state().pendingSearch.set({{AppSection::worktrees, u"cart"_s}});
    EXPECT_FALSE(line(done.path));
    EXPECT_FALSE(state().pendingSearch());
    EXPECT_THAT(visibleTexts(&window), IsSupersetOf({u"“cart”"_s, u"5 worktrees"_s, u"1 worktree"_s}));

    window.projectFilter().set(u"shop"_s);
    state().pendingWorktreeFilter.set(WorktreeKindFilter::decision);
    EXPECT_TRUE(showsText(&window, u"Nothing matches"_s));
    EXPECT_TRUE(showsText(&window, u"Showing only shop."_s));
    EXPECT_FALSE(state().pendingWorktreeFilter());

    click(&window, u"Clear filters"_s);
    EXPECT_FALSE(window.projectFilter().name());
    EXPECT_TRUE(line(done.path) && line(blog.rootPath));
}

TEST_F(WorktreesPage, KeepsItsScrollAndAnOpenMenuWhileFiguresAndRowsChange)
{
    for (int number = 0; number < 60; ++number)
        shop.worktrees << idleFor(100h, MadeUp::worktree(u"old-%1"_s.arg(number)));
    shop.listeners = {MadeUp::server(41, 3000, cart.path)};
    show({{shop}});
    QWidget *const cartLine = line(cart.path);
    QScrollBar *const bar = window.findChild<ScrollPage *>()->verticalScrollBar();
    bar->setValue(40);
    click(cartLine, u"Actions"_s);

    shop.listeners.first().cpuPercent = 300;
    setMachine({{shop}});
    tickUsage();
    settleEvents();
    EXPECT_EQ(cartLine->findChild<StatusDot *>()->dotStyle().fill, DS::rRed);

    show({{blog, shop}});
    EXPECT_EQ(line(cart.path), cartLine);
    EXPECT_EQ(bar->value(), 40);
    click(&window, u"Quit node (pid 41)…"_s);
    EXPECT_TRUE(showsText(&window, u"pid 41"_s));
    EXPECT_TRUE(findButton(&window, u"Cancel"_s));
}

TEST_F(WorktreesPage, ShowsAPhaseInPlaceOfTheButtonsAndDisablesTheOtherMenus)
{
    show({{shop}});
    const MutationGuard guard = state().holdMutation(u"Archiving"_s);
    publish(state().guardedActionPhases, {{shop.rootPath, u"Archiving…"_s}});

    EXPECT_TRUE(showsText(line(shop.id()), u"Archiving…"_s));
    EXPECT_FALSE(findWidget(&window, u"Project actions"_s));
    EXPECT_FALSE(findWidget(line(shop.rootPath), u"Actions"_s));
    click(line(done.path), u"Actions"_s);
    EXPECT_FALSE(findWidget(&window, u"Remove worktree…"_s)->isEnabled());
    EXPECT_TRUE(findWidget(&window, u"Copy Path"_s)->isEnabled());
}

TEST_F(WorktreesPage, OffersNoTrashOrArchiveForWhatIsInUse)
{
    shop.worktrees[1].isDirty = true;
    shop.worktrees[1].dirtyFileCount = 1;
    for (WorktreeSnapshot &worktree : shop.worktrees)
        worktree = idleFor(40 * 24h, worktree);
    const auto offers = [&](const ProjectSnapshot &project) {
        show({{project}});
        return mapped(worktreeMenuItems(state(), state().rows().at(1), {}) + projectMenuItems(state(), project, {}),
                      &MenuItem::title);
    };
    const QString trash = u"Move worktree to Trash…"_s;
    const QString archive = u"Archive Project…"_s;
    EXPECT_THAT(offers(shop), IsSupersetOf({trash, archive}));

    shop.listeners = {MadeUp::agentChat(41, done.path)};
    EXPECT_THAT(offers(shop), Each(Not(AnyOf(trash, archive))));
    shop.listeners = {MadeUp::server(41, 3000, done.path)};
    EXPECT_THAT(offers(shop), AllOf(Each(Not(AnyOf(trash, archive))), Contains(u"Stop what's running…"_s)));
}

TEST_F(WorktreesPage, AnArchiveOfWorkThatCouldNotBeCountedIsNotCalledPushed)
{
    for (WorktreeSnapshot &worktree : shop.worktrees)
        worktree = idleFor(40 * 24h, worktree);
    shop.worktrees[1].unpushedCommitCount.reset();
    shop.worktrees[1].dirtyFileCount.reset();
    show({{shop}});
    click(line(shop.id()), u"Project actions"_s);
    click(&window, u"Archive Project…"_s);
    const QStringList confirmation = visibleTexts(window.findChild<Overlay *>());
    EXPECT_THAT(confirmation, Contains(u"Could not verify that all work is committed and pushed"_s));
    EXPECT_THAT(confirmation, Not(Contains(u"All work is committed and pushed"_s)));
}

TEST_F(WorktreesPage, SpeaksOfASquashOrRebaseMergeOnlyForAMergedPullRequest)
{
    show({{shop}});
    const std::tuple<PullRequestRef::State, const char *, bool> cases[] = {
        {PullRequestRef::State::closed, "PR #12 closed, not merged", false},
        {PullRequestRef::State::merged, "PR #12 merged · clean", true},
    };
    for (const auto &[pullRequest, status, isSquash] : cases) {
        publish(state().diskInsight,
                DiskInsightReport{.worktrees = {{.path = cart.path, .pullRequest = PullRequestRef{12, pullRequest}}}});
        EXPECT_THAT(visibleTexts(line(cart.path)), Contains(QString::fromUtf8(status)));
        EXPECT_EQ(toolTipOf(line(cart.path)).contains(u"squash or rebase merge"), isSquash) << status;
    }
}

TEST_F(WorktreesPage, EveryStatusIsReadInFullInTheRowOrElseInItsTooltip)
{
    WorktreeSnapshot unknown = MadeUp::worktree(u"unknown"_s);
    unknown.isDirty.reset();
    WorktreeSnapshot busy = MadeUp::mergedWorktree(u"busy"_s);
    busy.dirtyFileCount = busy.modifiedFileCount = 12;
    busy.isDirty = true;
    busy.unpushedCommitCount = 3;
    const WorktreeSnapshot open = MadeUp::mergedWorktree(u"open"_s);
    show({{MadeUp::project(u"shop"_s, {unknown, busy, open})}});
    const auto usedBy = [](const WorktreeSnapshot &worktree, const QString &name) {
        return WorktreeStorage{.path = worktree.path, .inUseBy = {{7, name}}};
    };
    publish(state().diskInsight, DiskInsightReport{.worktrees = {usedBy(open, u"python3"_s), usedBy(busy, u"node"_s)}});

    const QList<std::pair<WorktreeSnapshot, QString>> statuses{
        {unknown, u"Git state unknown, treated as unsafe"_s},
        {open, u"merged · clean · open in python3"_s},
        {busy, u"merged · 12 uncommitted · 3 unpushed · open in node"_s},
    };
    for (const QSize size : {PageHost<WorktreesScreen>::defaultSize, PageHost<WorktreesScreen>::smallestSize}) {
        window.resize(size);
        for (const auto &[worktree, status] : statuses) {
            SCOPED_TRACE(qPrintable(status));
            const auto labels = line(worktree.path)->findChildren<Label *>();
            const auto shown = std::ranges::find(labels, status, &Label::text);
            ASSERT_NE(shown, labels.end());
            EXPECT_TRUE((*shown)->showsAllIn((*shown)->width()));
        }
    }

    // A status that no row could hold is read in full where the pointer rests.
    const QString longest = u"com.docker.backend.helper"_s.repeated(4);
    publish(state().diskInsight, DiskInsightReport{.worktrees = {usedBy(open, longest)}});
    EXPECT_TRUE(toolTipOf(line(open.path)).startsWith(u"merged · clean · open in "_s + longest + u'\n'));
    EXPECT_FALSE(toolTipOf(line(busy.path)).startsWith(u"merged · 12"_s));
}

// It runs at scale 2 as well, where a tooltip's box has half as many pixels of the screen.
TEST_F(WorktreesPage, ABranchCutShortIsReadWholeWhereThePointerRests)
{
    const QString branch = u"feature/checkout-"_s + u"with-a-very-long-description"_s.repeated(4) + u"-&-<b>end</b>"_s;
    const WorktreeSnapshot lengthy = MadeUp::mergedWorktree(branch);
    // A hundred characters, for which no row has room, and which the box keeps on one line.
    const WorktreeSnapshot hundred =
        MadeUp::mergedWorktree(u"feature/"_s + u"a-long-name-"_s.repeated(7) + u"that-end"_s);
    show({{MadeUp::project(u"shop"_s, {lengthy, hundred, cart})}});
    const QString help = toolTipOf(line(lengthy.path));
    ASSERT_TRUE(help.startsWith(u"merged into origin/main"_s)) << qPrintable(help);
    ASSERT_EQ(hundred.branch.size(), 100);

    for (const QSize size : {PageHost<WorktreesScreen>::defaultSize, PageHost<WorktreesScreen>::smallestSize}) {
        window.resize(size);
        Label *const name = qobject_cast<Label *>(findWidget(line(lengthy.path), branch));
        ASSERT_TRUE(name);
        EXPECT_FALSE(name->showsAllIn(name->width()));
        EXPECT_EQ(shownToolTip(name), branch + u'\n' + help);
        // What shows in full tells nothing twice.
        EXPECT_EQ(shownToolTip(findWidget(line(lengthy.path), u"merged · clean"_s)), help);
        EXPECT_EQ(shownToolTip(findWidget(line(cart.path), cart.branch)), toolTipOf(line(cart.path)));

        Label *const cut = qobject_cast<Label *>(findWidget(line(hundred.path), hundred.branch));
        ASSERT_TRUE(cut);
        EXPECT_FALSE(cut->showsAllIn(cut->width()));
        EXPECT_EQ(shownToolTipLines(cut), (hundred.branch + u'\n' + toolTipOf(line(hundred.path))).split(u'\n'));
    }
}

} // namespace
