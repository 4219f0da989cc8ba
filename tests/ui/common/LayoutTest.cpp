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

/// The columns of the picture between the first and the last that hold ink.
std::pair<int, int> inkedColumns(QWidget *widget)
{
    const QImage picture = widget->grab().toImage();
    const QRgb background = picture.pixel(0, 0);
    std::pair columns(picture.width(), -1);
    for (int x = 0; x < picture.width(); ++x) {
        for (int y = 0; y < picture.height(); ++y) {
            if (std::abs(qGray(picture.pixel(x, y)) - qGray(background)) > 60)
                columns = {std::min(columns.first, x), std::max(columns.second, x)};
        }
    }
    return columns;
}

TEST(Layout, AShortenedSnugLabelLeavesNoGapBeforeWhatFollows)
{
    constexpr int spacing = 4;
    constexpr int sideBearings = 3;
    auto *project = new Label(u"<b>&amp; "_s + QString(60, u'w') + u" ·"_s, Font::regular(10.5), Label::snugMiddle);
    auto *memory = new Label(u"603 MB"_s, Font::regular(10.5), Label::rigid);
    QWidget window;
    vStack(0, {hStack(spacing, {project, memory}), spacer()}).into(&window);
    showWindow(window, {150, 40});
    for (int width = 150; width < 180; width += 3) {
        window.resize(width, 40);
        settleEvents();
        ASSERT_LT(project->width(), project->sizeHint().width());
        const int gap = memory->x() + inkedColumns(memory).first - project->x() - inkedColumns(project).second;
        EXPECT_LE(gap, spacing + sideBearings) << width;
        EXPECT_LE(memory->geometry().right(), width);
    }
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

TEST(Layout, WrappedTextKeepsANameWithHyphensOnOneLine)
{
    // Cut after a hyphen, "velk-served-" and "web-1" read as two names of a command.
    const QString command = u"docker stop velk-served-web-1"_s;
    const TextStyle style = Font::regular(12);
    auto *wrapped = new Label(command, style, Label::wrapping);
    auto *broken = new Label(u"docker stop\nvelk-served-web-1"_s, style, Label::wrapping);
    QWidget window;
    vStack(0, {wrapped, broken, spacer()}).into(&window);
    const int width = textWidth(u"docker stop velk-served-"_s, style) + 4;
    ASSERT_LT(width, textWidth(command, style));
    showWindow(window, {width, 100});
    EXPECT_EQ(wrapped->grab().toImage(), broken->grab().toImage());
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

    QWidget row;
    auto *line = new FlowLayout(4, 6);
    row.setLayout(line);
    for (int count = 0; count < 3; ++count)
        line->addWidget(box(40));
    EXPECT_EQ(line->sizeHint().width(), 3 * 40 + 3 * 4) << "Its natural width counts the gap after the last one too.";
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
