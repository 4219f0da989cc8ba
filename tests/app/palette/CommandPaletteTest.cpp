#include "app/palette/CommandPalette.h"

#include "../AppFixture.h"
#include "app/palette/PaletteList.h"
#include "app/palette/PaletteRow.h"
#include "kit/TestFiles.h"

#include <QApplication>
#include <QScrollBar>

namespace {

class CommandPaletteTest : public AppFixture
{
protected:
    void SetUp() override
    {
        setMachine({.projects = {shop, MadeUp::project(u"blog"_s)}});
        launch();
        ASSERT_TRUE(settle());
    }

    CommandPalette *palette() const { return window()->findChild<CommandPalette *>(); }

    static void search(const QString &query)
    {
        press(Qt::CTRL | Qt::Key_K);
        type(query);
    }

    /// The titles of the highlighted rows that are in view.
    QString highlighted() const
    {
        settleEvents();
        const auto rows = filtered(palette()->findChildren<PaletteRow *>(), [](const PaletteRow *row) {
            return row->isSelected() && row->visibleRegion().boundingRect() == row->rect();
        });
        return mapped(rows, &QWidget::accessibleName).join(u'\n');
    }

    ProjectSnapshot shop =
        MadeUp::project(u"shop"_s, mapped(QStringList{u"fix/cart"_s, u"fix/login"_s, u"fix/<b>&"_s}, MadeUp::worktree));
};

} // namespace

TEST_F(CommandPaletteTest, LandsOnABranchByKeyboardAlone)
{
    search(u"fix/"_s);
    EXPECT_EQ(highlighted(), u"fix/cart"_s);
    press(Qt::Key_Up);
    EXPECT_EQ(highlighted(), u"fix/<b>&"_s);
    press(Qt::Key_Up);
    press(Qt::Key_Return);

    EXPECT_FALSE(palette());
    EXPECT_EQ(window()->section(), AppSection::worktrees);
    EXPECT_EQ(window()->projectFilter().name(), u"shop"_s);
    EXPECT_TRUE(findWidget(window(), u"“fix/login”"_s));
    EXPECT_TRUE(findWidget(window(), u"fix/login"_s));
    EXPECT_FALSE(findWidget(window(), u"fix/cart"_s));

    state().pendingWorktreeFilter.set(WorktreeKindFilter::broken);
    search(u"fix/cart"_s);
    press(Qt::Key_Return);
    EXPECT_TRUE(findWidget(window(), u"fix/cart"_s));
}

TEST_F(CommandPaletteTest, TheDiskPageShowsAnItemOfAnotherProjectThatOnlyItsPathMatched)
{
    const auto cache = [&](const QString &folder, const QString &name) {
        return CacheDirItem{.path = shop.rootPath + folder + name, .name = name, .projectName = shop.name};
    };
    state().diskScan.set(DiskScanResult{.caches = {cache(u"/back-office/"_s, u".turbo"_s), cache(u"/"_s, u".next"_s)}});
    window()->projectFilter().set(u"blog"_s);
    search(u" Back-Office"_s);
    press(Qt::Key_Return);

    EXPECT_EQ(window()->section(), AppSection::disk);
    EXPECT_TRUE(findWidget(window(), u".turbo"_s));
    EXPECT_FALSE(findWidget(window(), u".next"_s));
}

TEST_F(CommandPaletteTest, EscapeGivesTheFocusBackAndTheNextOpeningStartsAfresh)
{
    press(Qt::Key_Tab);
    const QWidget *focused = QApplication::focusWidget();
    search(u"No Such "_s);
    press(Qt::Key_Return);
    press(Qt::Key_Down);
    EXPECT_TRUE(showsText(palette(), u"Nothing matches “No Such ”"_s));
    EXPECT_TRUE(showsText(palette(), u"0 results"_s));

    press(Qt::Key_Escape);
    EXPECT_FALSE(palette());
    EXPECT_EQ(QApplication::focusWidget(), focused);
    press(Qt::CTRL | Qt::Key_F);
    EXPECT_EQ(highlighted(), u"Go to Smart Scan"_s);
}

TEST_F(CommandPaletteTest, TheSelectionStaysWithItsResultWhileScansChangeTheList)
{
    const SnapshotScanResult quiet = state().snapshot();
    search({});
    hover(findWidget(palette(), u"Go to Disk"_s));
    for (const WorktreeSnapshot &worktree : std::as_const(shop.worktrees))
        shop.listeners << MadeUp::server(5000 + int(shop.listeners.size()), 3000, worktree.path);
    show({.projects = {shop}});
    EXPECT_EQ(highlighted(), u"Go to Disk"_s);

    for (int step = 0; step < 8; ++step)
        press(Qt::Key_Up);
    EXPECT_EQ(highlighted(), u"Pause all running worktrees (4)"_s);
    show(quiet);
    EXPECT_EQ(highlighted(), u"Go to Smart Scan"_s);

    click(palette(), u"Go to Disk"_s);
    EXPECT_EQ(window()->section(), AppSection::disk);
}

TEST_F(CommandPaletteTest, ALongListShowsWholeRowsThatStayClearOfItsScrollBar)
{
    for (const WorktreeSnapshot &worktree : std::as_const(shop.worktrees))
        shop.listeners << MadeUp::server(5000 + int(shop.listeners.size()), 3000, worktree.path);
    show({.projects = {shop}});
    search({});
    settleEvents();
    const auto *list = palette()->findChild<PaletteList *>();
    const QScrollBar *bar = list->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);

    int shown = 0;
    for (const PaletteRow *row : palette()->findChildren<PaletteRow *>()) {
        const QRect seen = row->visibleRegion().boundingRect();
        EXPECT_TRUE(seen.isEmpty() || seen == row->rect()) << row->accessibleName().toStdString();
        EXPECT_LT(row->mapTo(list, row->rect().topRight()).x(), bar->mapTo(list, QPoint()).x());
        shown += seen.isEmpty() ? 0 : 1;
    }
    EXPECT_GT(shown, 4);
}

TEST_F(CommandPaletteTest, AProjectOnlyChangesTheFilterExceptOnSmartScan)
{
    for (const auto &[from, to] :
         {std::pair(AppSection::smartScan, AppSection::monitor), {AppSection::worktrees, AppSection::worktrees}}) {
        window()->projectFilter().set({});
        window()->showSection(from);
        search(u"blo"_s);
        click(findWidget(palette(), u"PROJECTS"_s));
        type(u"g"_s);
        press(Qt::Key_Down);
        press(Qt::Key_Return);
        EXPECT_EQ(window()->section(), to);
        EXPECT_EQ(window()->projectFilter().name(), u"blog"_s);
    }
}

TEST_F(CommandPaletteTest, OpensTerminalsInTheFolderOfAFileButNotDuringAnAction)
{
    const QString folder = Sandbox::home() + u"/clips"_s;
    const QString film = writeFile(folder + u"/demo.mov"_s);
    state().diskScan.set(DiskScanResult{.artifacts = {{.path = film, .name = u"demo.mov"_s}}});
    for (const Qt::Key key : {Qt::Key_T, Qt::Key_1, Qt::Key_2}) {
        search(u"demo.mov"_s);
        press(Qt::CTRL | key);
        EXPECT_FALSE(palette());
    }
    const QList<RecordingDesktop::Terminal> opened = {{folder, {}}, {folder, {u"claude"_s}}, {folder, {u"codex"_s}}};
    EXPECT_EQ(desktop->terminals, opened);

    const auto guard = state().holdMutation(u"Cleaning"_s);
    search({});
    press(Qt::CTRL | Qt::Key_R);
    EXPECT_FALSE(showsText(palette(), u"reveal"_s));
    type(u"demo.mov"_s);
    EXPECT_TRUE(showsText(palette(), u"reveal"_s));
    press(Qt::CTRL | Qt::Key_T);
    press(Qt::CTRL | Qt::Key_R);
    EXPECT_EQ(desktop->terminals, opened);
    EXPECT_EQ(desktop->revealed, QStringList{film});
}

TEST_F(CommandPaletteTest, ABranchCutShortIsReadWholeWhereThePointerRests)
{
    const QString branch =
        u"fix/a-branch-name-so-long-that-no-row-of-the-palette-has-room-for-it-whole-not-even-in-the-widest-window-<b>&"_s;
    shop.worktrees << MadeUp::worktree(branch);
    show({.projects = {shop, MadeUp::project(u"blog"_s)}});
    search(u"fix/"_s);
    settleEvents();

    const auto rows = filtered(palette()->findChildren<PaletteRow *>(), &QWidget::isVisible);
    const auto row = [&](const QString &title) {
        const auto found = std::ranges::find(rows, title, &QWidget::accessibleName);
        return found == rows.end() ? nullptr : *found;
    };
    ASSERT_TRUE(row(branch) && row(u"fix/cart"_s));
    EXPECT_THAT(shownToolTip(row(branch)), Says(branch));
    EXPECT_EQ(shownToolTip(row(u"fix/cart"_s)), QString());
}
