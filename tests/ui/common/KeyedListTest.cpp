#include "ui/common/KeyedList.h"

#include "base/Literals.h"
#include "kit/ui/Widgets.h"
#include "ui/common/HoverRow.h"
#include "ui/common/Label.h"
#include "ui/common/MenuButtons.h"
#include "ui/common/ScrollPage.h"

#include <QApplication>
#include <QScrollBar>

#include <gmock/gmock.h>

using namespace testing;

namespace {

constexpr int rowHeight = 40;

class NameRow : public HoverRow
{
public:
    explicit NameRow(QStringList &chosen)
    {
        const auto items = [this, &chosen] {
            return MenuItems{{u"Choose"_s, [&chosen, name = label->text()] { chosen << name; }}};
        };
        hStack(8, {stretched(label), actions = ellipsisButton(items)}).padded(8, 7).into(this);
    }

    Label *label = new Label(Font::regular(12), Label::wrapping);
    QWidget *actions = nullptr;
};

class KeyedLists : public Test
{
protected:
    KeyedLists() { showWindow(page, {500, 400}); }

    int addKind(const RowShape &shape)
    {
        return list->addKind(
            shape, [this] { return new NameRow(chosen); },
            [this](NameRow &row, qsizetype index) {
                row.label->setText(names[index]);
                ++updates;
            });
    }

    void show(const QStringList &shown, int kind = 0)
    {
        names = shown;
        QList<ListRow> rows;
        for (qsizetype index = 0; index < names.size(); ++index)
            rows << ListRow{.kind = kind, .id = names[index].section(u' ', 0, 0), .index = index};
        list->setRows(rows);
        settleEvents();
    }

    static QStringList numbered(int count)
    {
        QStringList names;
        for (int number = 0; number < count; ++number)
            names << u"row%1"_s.arg(number);
        return names;
    }

    NameRow *row(const QString &id) const { return static_cast<NameRow *>(list->widgetFor(id)); }

    QStringList names;
    QStringList chosen;
    int updates = 0;
    KeyedList *list = new KeyedList;
    ScrollPage page{vStack(0, {gap(100), list})};
    const int lineKind = addKind({.height = rowHeight});
};

} // namespace

TEST_F(KeyedLists, ALongListHasWidgetsOnlyNearTheView)
{
    show(numbered(5000));
    EXPECT_EQ(list->height(), 5000 * rowHeight);
    EXPECT_LT(updates, 20);

    list->scrollTo(u"row4000"_s);
    EXPECT_THAT(visibleTexts(list), AllOf(Contains(u"row4000"_s), Not(Contains(u"row0"_s)), SizeIs(Lt(25))));
    EXPECT_FALSE(row(u"row4000"_s)->visibleRegion().isEmpty());

    const int position = page.verticalScrollBar()->value();
    show(numbered(5001));
    EXPECT_EQ(page.verticalScrollBar()->value(), position);
}

TEST_F(KeyedLists, AnOpenPopoverKeepsItsRowAndItsTargetThroughAReorder)
{
    show(numbered(400));
    const QPointer<NameRow> opened = row(u"row1"_s);
    click(opened->actions);

    QStringList reversed = names;
    std::ranges::reverse(reversed);
    show(reversed);
    ASSERT_EQ(row(u"row1"_s), opened);
    click(&page, u"Choose"_s);
    EXPECT_THAT(chosen, ElementsAre(u"row1"_s));
}

TEST_F(KeyedLists, ARowThatGoesTakesItsPopoverAlong)
{
    show({u"a"_s, u"b"_s});
    click(row(u"a"_s)->actions);
    show({u"b"_s});
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_THAT(visibleTexts(&page), ElementsAre(u"b"_s));
}

TEST_F(KeyedLists, FocusStaysWithItsRowAndTabFollowsTheNewOrder)
{
    show({u"a"_s, u"b"_s, u"c"_s});
    row(u"c"_s)->actions->setFocus();
    show(QStringList{u"c"_s, u"new"_s, u"a"_s} + numbered(100));
    press(Qt::Key_Tab);
    EXPECT_TRUE(row(u"new"_s)->actions->hasFocus());

    list->scrollTo(u"row99"_s);
    ASSERT_TRUE(row(u"new"_s));
    EXPECT_TRUE(row(u"new"_s)->actions->hasFocus());

    show({u"c"_s, u"a"_s});
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr) << "the key went to another row";
}

TEST_F(KeyedLists, RowsAreAsTallAsTheirContentAndGridsFillTheWidth)
{
    show({u"a "_s + u"word "_s.repeated(100), u"b"_s});
    EXPECT_GT(row(u"a"_s)->height(), 2 * rowHeight);
    EXPECT_EQ(row(u"b"_s)->y(), row(u"a"_s)->height());

    show(numbered(4), addKind({.height = 100, .minimumCellWidth = 150, .cellSpacing = 10}));
    EXPECT_EQ(row(u"row2"_s)->geometry(), QRect(340, 0, 160, rowHeight));
    EXPECT_EQ(row(u"row3"_s)->geometry(), QRect(0, rowHeight + 10, 160, rowHeight));
}
