#include "ui/monitor/pulse/PulseStrip.h"

#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/common/ScrollPage.h"
#include "ui/monitor/pulse/PulseChart.h"
#include "ui/monitor/pulse/PulseMetricHoverCard.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QScrollBar>

namespace {

struct StripPage : ScrollPage {
    explicit StripPage(const PageContext &context) : ScrollPage(vStack(0, {new PulseStrip(context), gap(2000)})) {}
};

class PulseStripTest : public StoreFixture
{
protected:
    void showServer(const WorktreeSnapshot &worktree, double cpuPercent)
    {
        ProjectSnapshot shop = MadeUp::project(u"shop"_s, {worktree});
        shop.listeners = {MadeUp::server(5000, 3000, worktree.path, cpuPercent)};
        show({.projects = {shop}});
    }
};

} // namespace

TEST_F(PulseStripTest, RearrangesItsCellsAsTheWidthAllows)
{
    PageHost<StripPage> window(state());
    for (const auto &[width, height] : {std::pair(860, 112), {859, 225}, {440, 225}, {439, 451}, {900, 112}}) {
        window.resize(width, 600);
        settleEvents();
        EXPECT_EQ(window.findChild<PulseStrip *>()->size(), QSize(width, height));
    }
}

TEST_F(PulseStripTest, TheCardFollowsTheDataUnderARestingPointer)
{
    showServer(MadeUp::worktree(u"cart"_s), 5);
    PageHost<StripPage> window(state());
    hover(window.findChild<PulseChart *>());
    EXPECT_TRUE(showsText(&window, u"Running · 5.0% CPU"_s));
    EXPECT_EQ(window.findChild<PulseMetricHoverCard *>()->x(), 8);
    QAccessibleInterface *card = QAccessible::queryAccessibleInterface(window.findChild<PulseMetricHoverCard *>());
    EXPECT_TRUE(card->state().invisible && card->childCount() == 0) << "A reader hears the figure, not its card too.";

    showServer(MadeUp::worktree(u"<b>&"_s), 50);
    EXPECT_TRUE(showsText(&window, u"shop · <b>&"_s));
    EXPECT_TRUE(showsText(&window, u"Running · 50% CPU"_s));

    hover(window.findChildren<PulseChart *>().last()->findChildren<QWidget *>().last());
    EXPECT_TRUE(showsText(&window, u"50.0% CPU · latest"_s));

    hover(findWidget(&window, u"Memory"_s));
    EXPECT_TRUE(showsText(&window, u"Across 1 displayed runtime group"_s));
    window.page()->verticalScrollBar()->setValue(300);
    EXPECT_FALSE(window.findChild<PulseMetricHoverCard *>()->isVisible());
}

TEST_F(PulseStripTest, ItsLinkOpensSmartScanAndStopsNothing)
{
    showServer(MadeUp::mergedWorktree(u"cart"_s), 5);
    PageHost<StripPage> window(state());
    click(&window, u"Stop it →"_s);
    EXPECT_EQ(state().pendingDashboardFilter(), AppSection::smartScan);
    EXPECT_FALSE(state().isMutationInProgress());

    window.projectFilter().set(u"blog"_s);
    EXPECT_FALSE(showsText(&window, u"Stop it →"_s));
}

TEST_F(PulseStripTest, FinishedWorkThatOnlyTheUserCanStopGetsItsCommandAndNoLinkToAStop)
{
    const WorktreeSnapshot cart = MadeUp::mergedWorktree(u"cart"_s);
    ProjectSnapshot shop = MadeUp::project(u"shop"_s, {cart});
    shop.containers = {MadeUp::container(u"web"_s, u"db"_s, cart.path)};
    ASSERT_TRUE(QDir().mkpath(cart.path));
    show({.projects = {shop}, .lacksCompose = true});
    PageHost<StripPage> window(state());

    EXPECT_TRUE(showsText(&window, u"Done, still running"_s));
    EXPECT_FALSE(showsText(&window, u"Stop it →"_s));
    EXPECT_TRUE(showsText(&window, u"docker stop web-db-1"_s));
    const QAbstractButton *copy = findButton(&window, u"Copy command"_s);
    ASSERT_TRUE(copy);
    EXPECT_THAT(copy->toolTip().toStdString(), testing::HasSubstr("docker compose is not available"));
    click(&window, u"Copy command"_s);
    EXPECT_EQ(desktop->clipboard, u"docker stop web-db-1"_s);
    EXPECT_FALSE(state().pendingDashboardFilter().has_value());

    // A server beside the stack is stopped here, so the link leads to Smart Scan again.
    shop.listeners = {MadeUp::server(5000, 3000, cart.path, 5)};
    show({.projects = {shop}, .lacksCompose = true});
    EXPECT_TRUE(waitUntil([&] { return showsText(&window, u"Stop it →"_s); }));
}
