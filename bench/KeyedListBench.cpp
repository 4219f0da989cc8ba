#include "Measure.h"
#include "base/Literals.h"
#include "kit/ui/Widgets.h"
#include "ui/common/HoverRow.h"
#include "ui/common/KeyedList.h"
#include "ui/common/Label.h"
#include "ui/common/MenuButtons.h"
#include "ui/common/ScrollPage.h"

#include <gtest/gtest.h>

namespace {

constexpr int rowHeight = 48;

class FigureRow : public HoverRow
{
public:
    FigureRow()
    {
        hStack(14, {stretched(name), fixedWidth(80, figure), ellipsisButton({})}).padded(12, 0).into(this);
        setFixedHeight(rowHeight);
    }

    Label *name = new Label(Font::medium(13));
    Label *figure = new Label(Font::regular(12).tabular(), Label::trailing);
};

/// A window whose figures all change with every tick.
class TickingList
{
public:
    explicit TickingList(int count)
    {
        const int kind = m_list->addKind(
            {.height = rowHeight}, [] { return new FigureRow; },
            [this](FigureRow &row, qsizetype index) {
                row.name->setText(m_rows.at(index).id);
                row.figure->setText(u"%1 MB"_s.arg(index + m_ticks));
            });
        for (int index = 0; index < count; ++index)
            m_rows << ListRow{kind, u"/home/me/code/shop/worktrees/feature-%1"_s.arg(index), index,
                              ListRow::Backing::card};
        showWindow(m_page, {1000, 16 * rowHeight});
    }

    void tick()
    {
        ++m_ticks;
        m_list->setRows(m_rows);
        settleEvents();
    }

private:
    int m_ticks = 0;
    QList<ListRow> m_rows;
    KeyedList *m_list = new KeyedList;
    ScrollPage m_page{pageColumn(m_list)};
};

} // namespace

TEST(KeyedList, ATickCostsAboutTheSameHoweverLongTheListIs)
{
    TickingList few(20);
    TickingList many(400);
    TickingList thousands(5000);
    const QList<double> times =
        medianMilliseconds({[&] { few.tick(); }, [&] { many.tick(); }, [&] { thousands.tick(); }}, 41);
    reportRatio("list tick, 400 rows against 20", times[1], times[0], 1.3);
    reportRatio("list tick, 5,000 rows against 20", times[2], times[0], 2.5);
}
