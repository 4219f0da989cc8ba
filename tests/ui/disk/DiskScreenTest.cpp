#include "ui/disk/DiskScreen.h"

#include "MadeUpDisk.h"
#include "base/Paths.h"
#include "kit/TestFiles.h"
#include "kit/ui/PageHost.h"
#include "platform/Words.h"
#include "ui/common/KeyedList.h"
#include "ui/common/ScrollPage.h"

#include <QAbstractButton>
#include <QScrollBar>

using testing::ElementsAre;

namespace {

using Window = PageHost<DiskScreen>;

/// Tall enough for every row of `everyKind`.
constexpr QSize tall{1060, 1100};

class DiskPage : public MadeUpDisk
{
protected:
    static void openMenu(Window &window, const QString &title)
    {
        click(findButton(findButton(&window, title), u"Actions"_s));
    }

    static bool offers(Window &window, const QString &size)
    {
        return findWidget(&window, size + u" can go to the Trash"_s);
    }

    void search(const QString &query) { state().pendingSearch.set({{AppSection::disk, query}}); }
};

} // namespace

TEST_F(DiskPage, StartsTheFirstScanAndShowsWhatItFound)
{
    diskScans.close();
    setDisk({.warnings = {u"w1"_s, u"w2"_s, u"w3"_s, u"w4"_s, u"w5"_s}});
    Window window(state());
    EXPECT_TRUE(showsText(&window, u"Measuring your disk"_s));
    EXPECT_FALSE(findButton(&window, u"Rescan"_s));

    diskScans.open();
    ASSERT_TRUE(waitUntil([&] { return showsText(&window, u"Nothing worth reclaiming"_s); }));
    EXPECT_EQ(diskScans.arrivals(), 1);
    EXPECT_TRUE(offers(window, u"0 MB"_s));
    EXPECT_TRUE(showsText(&window, u"w4"_s));
    EXPECT_FALSE(showsText(&window, u"w5"_s));
}

TEST_F(DiskPage, FiltersAndLegendGiveTheRightTotals)
{
    showDisk(everyKind());
    Window window(state(), tall);
    // Docker's figure is listed, but cannot go to the Trash.
    EXPECT_TRUE(offers(window, u"815 MB"_s));
    EXPECT_TRUE(showsText(&window, u"10 items across caches"_s));

    click(&window, u"Build caches"_s);
    EXPECT_TRUE(offers(window, u"700 MB"_s));
    EXPECT_TRUE(showsText(&window, u"3 items in build caches.\nNothing is deleted."_s));
    EXPECT_TRUE(showsText(&window, u"34 MB · 2 items"_s));
    EXPECT_FALSE(findButton(&window, u"Video"_s));

    click(&window, u"Safe"_s);
    EXPECT_TRUE(offers(window, u"300 MB"_s));
    click(&window, u"Build caches"_s);
    EXPECT_TRUE(offers(window, u"360 MB"_s));
    EXPECT_TRUE(showsText(&window, u"No artifacts match these filters."_s));

    window.projectFilter().set(u"shop"_s);
    EXPECT_TRUE(offers(window, u"110 MB"_s));
    click(&window, u"Review"_s);
    click(&window, u"Video"_s);
    EXPECT_TRUE(offers(window, u"30 MB"_s));
    EXPECT_TRUE(showsText(&window, u"1 item in generated artifacts · videos in shop."_s));
}

TEST_F(DiskPage, StartsOnTheKindThatTheEnvironmentNames)
{
    showDisk(everyKind());
    qputenv("TESSARUNE_DISK_KIND", "spaces");
    Window window(state());
    qunsetenv("TESSARUNE_DISK_KIND");

    EXPECT_TRUE(offers(window, u"30 MB"_s));
    // Its chat runs outside all projects.
    EXPECT_EQ(toolTipOf(findButton(&window, u"Other scratch"_s)), u"A chat is open in this project. Close it first.");
}

TEST_F(DiskPage, ShowsWhatThePaletteFoundWhateverWasFiltered)
{
    showDisk(everyKind());
    Window window(state(), tall, u"shop"_s);
    click(&window, u"In use"_s);
    click(&window, u"Images"_s);

    const std::pair<QString, QString> hits[] = {
        {u" Work/BLOG/di "_s, u"dist"_s}, {u"elsewhere"_s, u"Other scratch"_s}, {u"out/demo"_s, u"demo.mp4"_s}};
    for (const auto &[query, title] : hits) {
        search(query);
        EXPECT_TRUE(findButton(&window, title)) << qPrintable(query);
        EXPECT_TRUE(showsText(&window, u"1 item across"_s));
        EXPECT_EQ(state().pendingSearch(), std::nullopt);
    }

    state().pendingSearch.set({{AppSection::worktrees, u"x"_s}});
    EXPECT_TRUE(offers(window, u"30 MB"_s));
    EXPECT_TRUE(state().pendingSearch());
}

TEST_F(DiskPage, SelectionsAddUpAndSurviveFilters)
{
    showDisk(everyKind());
    Window window(state(), tall);
    click(&window, u"Unused images"_s);
    EXPECT_FALSE(showsText(&window, u"selected"_s));

    click(&window, u"demo.mp4"_s);
    click(&window, u"Select safe · 360 MB"_s);
    // The bar slides in over the next frames.
    EXPECT_TRUE(waitUntil([&] { return showsText(&window, u"5 items selected · goes to Trash, restorable"_s); }));
    EXPECT_TRUE(findWidget(&window, u"390 MB"_s));

    click(&window, u"Agent workspaces"_s);
    click(&window, u"Select all"_s);
    EXPECT_TRUE(showsText(&window, u"6 items selected · goes to Trash, restorable · 1 in use"_s));
    click(&window, u"Deselect all"_s);
    EXPECT_TRUE(findWidget(&window, u"380 MB"_s));

    const auto guard = state().holdMutation(u"Something else"_s);
    click(&window, u"Shop scratch"_s);
    EXPECT_TRUE(showsText(&window, u"4 items selected"_s));
    EXPECT_FALSE(findButton(&window, u"Select all"_s)->isEnabled());
}

TEST_F(DiskPage, CountsAnItemInsideAnotherOnce)
{
    showDisk({.caches = {cache(shop, u"build"_s, 100), cache(shop, u"build/.cache"_s, 30)}});
    Window window(state());
    EXPECT_TRUE(offers(window, u"100 MB"_s));

    click(&window, u"Select all"_s);
    click(&window, u"build"_s);
    EXPECT_EQ(findWidgets(&window, u"30 MB"_s).size(), 2);
    click(&window, u"build"_s);
    EXPECT_EQ(findWidgets(&window, u"100 MB"_s).size(), 2);
}

TEST_F(DiskPage, ARescanKeepsScrollAndSelectionButNotWhatIsGone)
{
    DiskScanResult scan;
    for (int number = 0; number < 200; ++number)
        scan.caches << cache(shop, u"p%1/dist"_s.arg(number), 1);
    showDisk(scan);
    Window window(state());
    QScrollBar *scrollBar = window.findChild<ScrollPage *>()->verticalScrollBar();
    window.findChild<KeyedList *>()->scrollTo(scan.caches[105].path);
    click(&window, u"p100/dist"_s);
    click(&window, u"p101/dist"_s);
    const int offset = scrollBar->value();

    scan.caches.remove(101);
    setDisk(scan);
    diskScans.close();
    click(&window, u"Rescan"_s);
    EXPECT_TRUE(showsText(&window, u"Scanning again."_s));
    diskScans.open();

    ASSERT_TRUE(waitUntil([&] { return showsText(&window, u"1 item selected"_s); }));
    EXPECT_EQ(scrollBar->value(), offset);
    EXPECT_TRUE(findButton(&window, u"p100/dist"_s)->isChecked());

    state().diskScan.set(std::nullopt);
    EXPECT_FALSE(findButton(&window, u"p100/dist"_s));
}

TEST_F(DiskPage, TheRowMenuReviewsOneItemAndExcludesANameOnce)
{
    showDisk(everyKind());
    Window window(state(), tall);
    click(&window, u"Select all"_s);
    openMenu(window, u"Other scratch"_s);
    click(findButton(&window, u"Other scratch"_s), u"Move to Trash…"_s);
    ASSERT_TRUE(showsText(&window, u"1 selected item is marked IN USE."_s));
    EXPECT_FALSE(findButton(&window, u"Move 0 items to Trash · skipping 1 in use"_s)->isEnabled());
    press(Qt::Key_Escape);
    EXPECT_FALSE(showsText(&window, u"Review before trashing"_s));
    EXPECT_TRUE(showsText(&window, u"1 item selected"_s));

    for (int time = 0; time < 2; ++time) {
        openMenu(window, u"dist"_s);
        click(&window, u"Exclude “dist” from scans"_s);
        ASSERT_TRUE(waitUntil([&] { return !state().isDiskScanning(); }));
    }
    EXPECT_THAT(state().settings().diskIgnoredCacheNames, ElementsAre(u"dist"_s));
    EXPECT_EQ(diskScans.arrivals(), 1);
}

TEST_F(DiskPage, TheDockerRowCannotBeOpenedRevealedOrTrashed)
{
    showDisk({.toolCaches = {everyKind().toolCaches.last()}});
    Window window(state());
    openMenu(window, u"Unused images"_s);

    EXPECT_FALSE(findButton(&window, u"Open"_s)->isEnabled());
    EXPECT_FALSE(findButton(&window, platformWords(u"Reveal in Finder"_s))->isEnabled());
    EXPECT_FALSE(findButton(&window, u"Move to Trash…"_s));
    click(&window, u"Codex (terminal)"_s);
    EXPECT_EQ(desktop->terminals.value(0).folder, Sandbox::home());
}

TEST_F(DiskPage, AHostileNameIsShownCopiedAndHandedOnAsItIs)
{
    const QString name = u"it's \"$(touch x)\" <b>#1 & %1.png"_s;
    const ArtifactItem item = artifact(name, ArtifactCategory::image, 4);
    writeFile(item.path);
    showDisk({.artifacts = {item}});
    Window window(state());

    for (const QString &entry : {u"Copy Path"_s, u"Open"_s, u"Claude Code (terminal)"_s}) {
        openMenu(window, name);
        click(&window, entry);
    }
    EXPECT_EQ(desktop->clipboard, item.path);
    EXPECT_EQ(desktop->opened.value(0).toLocalFile(), item.path);
    ASSERT_EQ(desktop->terminals.size(), 1);
    const auto &[folder, command] = desktop->terminals.first();
    EXPECT_EQ(folder, parentPath(item.path));
    ASSERT_EQ(command.size(), 2);
    EXPECT_EQ(command[0], u"claude");
    EXPECT_TRUE(command[1].contains(u"Item: "_s + name + u" ("_s + item.path + u") Size: 4 MB Category: Artifacts"_s));

    click(&window, u"Thumbnail grid"_s);
    rightClick(findButton(&window, name));
    click(&window, platformWords(u"Reveal in Finder"_s));
    EXPECT_THAT(desktop->revealed, ElementsAre(item.path));
    click(&window, name);
    EXPECT_TRUE(waitUntil([&] { return showsText(&window, u"1 item selected"_s); }));
}

TEST_F(DiskPage, TheReportShowsTheFinishedWorktreesWhereNothingElseCanGo)
{
    showDisk({});
    WorktreeStorage done{.path = Sandbox::home() + u"/shop-done"_s,
                         .bytes = 2'000'000,
                         .mergedInto = u"origin/main"_s,
                         .modifiedCount = 0,
                         .untrackedCount = 0,
                         .unpushedCount = 0,
                         .passedTrashChecks = true};
    publish(state().diskInsight, DiskInsightReport{.scannedAt = state().now(), .worktrees = {done}});
    Window window(state());
    ASSERT_TRUE(waitUntil([&] { return showsText(&window, u"Nothing worth reclaiming"_s); }));
    EXPECT_TRUE(showsText(&window, u"Where the space went"_s));
    click(&window, u"Show"_s);
    EXPECT_EQ(state().pendingDashboardFilter(), AppSection::worktrees);
}

TEST_F(DiskPage, TheReportShowsOnlyForTheWholeDisk)
{
    showDisk(everyKind());
    publish(state().diskInsight,
            DiskInsightReport{.scannedAt = state().now(), .worktrees = {{.mergedInto = u"origin/main"_s}}});
    Window window(state());
    click(&window, u"Show"_s);
    EXPECT_EQ(state().pendingDashboardFilter(), AppSection::worktrees);

    search(u"dist"_s);
    EXPECT_FALSE(showsText(&window, u"Where the space went"_s));
}
