#include "ui/common/Layout.h"

#include "base/Literals.h"
#include "kit/Wait.h"
#include "kit/ui/Widgets.h"
#include "ui/common/Collapsible.h"
#include "ui/common/FlowLayout.h"
#include "ui/common/Label.h"
#include "ui/common/ScrollPage.h"

#include <gtest/gtest.h>

namespace {

QWidget *box(int width, int height = 10)
{
    return fixedWidth(width, fixedHeight(height, new QWidget));
}

} // namespace

TEST(Layout, ARowSharesItsRoomAndTheLongestTextGivesWayFirst)
{
    auto *name = new Label(u"feature/"_s.repeated(40), Font::regular(12));
    auto *state = new Label(u"merged"_s, Font::regular(12));
    QWidget *hidden = box(50);
    QWidget *last = box(20);
    QWidget window;
    vStack(0, {hStack(8, {name, state, padded(hidden, 5, 5, 5, 5), spacer(), last})}).into(&window);
    hidden->hide();
    showWindow(window, {300, 100});
    EXPECT_EQ(state->width(), state->sizeHint().width());
    EXPECT_EQ(name->width(), 300 - state->width() - 20 - 2 * 8);

    name->setText(u"main"_s);
    settleEvents();
    EXPECT_EQ(state->x(), name->sizeHint().width() + 8);
    EXPECT_EQ(last->x(), 280);
}

TEST(Layout, APageColumnIsCentredAndWrappedTextPushesWhatFollows)
{
    auto *text = new Label(u"word "_s.repeated(100), Font::regular(11.5), Label::wrapping);
    auto *limited = new Label(text->text(), Font::regular(11.5), {.lines = 2});
    ScrollPage page(pageColumn(vStack(0, {text, limited})));
    showWindow(page, {1280, 100});
    EXPECT_EQ(text->mapTo(&page, QPoint()).x(), 190);
    EXPECT_EQ(text->width(), 900);

    const int wide = limited->y();
    page.resize(400, 100);
    settleEvents();
    EXPECT_EQ(text->width(), 400 - 64);
    EXPECT_GT(limited->y(), 2 * wide);
    EXPECT_EQ(limited->height(), 2 * Font::regular(11.5).lineHeight());
}

TEST(Layout, AFlowWrapsAndAnOverwideChildStandsAlone)
{
    QWidget window;
    auto *flow = new FlowLayout(4, 6);
    const QWidgetList boxes = {box(200), box(40), box(40, 20), box(40)};
    for (QWidget *one : boxes)
        flow->addWidget(one);
    vStack(0, {flow}).into(&window);
    showWindow(window, {100, 100});
    EXPECT_EQ(boxes[0]->pos(), QPoint(0, 0));
    EXPECT_EQ(boxes[2]->pos(), QPoint(44, 16));
    EXPECT_EQ(boxes[3]->pos(), QPoint(0, 42));
}

TEST(Layout, ACollapsibleOpensToItsContentAndHidesWhenShut)
{
    QWidget window;
    auto *details = new Collapsible(box(50, 60));
    QWidget *below = box(10);
    vStack(0, {details, below}).into(&window);
    showWindow(window);
    details->setExpanded(true);
    EXPECT_TRUE(waitUntil([&] { return below->y() == 60; }));
    details->setExpanded(false);
    EXPECT_TRUE(waitUntil([&] { return below->y() == 0 && details->isHidden(); }));
}
