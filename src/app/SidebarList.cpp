#include "app/SidebarList.h"

#include "base/Literals.h"
#include "ui/common/KeyedList.h"
#include "ui/common/Painting.h"
#include "ui/common/Tokens.h"

namespace {

constexpr int rowGap = 2;

} // namespace

SidebarList::SidebarList(const SidebarRow::Metrics &metrics, const SidebarRow::Select &select)
    : m_rowHeight(metrics.height),
      m_list(new KeyedList),
      m_rowKind(m_list->addKind(
          {.height = metrics.height}, [metrics, select] { return new SidebarRow(metrics, select); },
          [this](SidebarRow &row, qsizetype index) { row.display(m_rows[index]); })),
      m_highlight(this, 340ms, 0, QEasingCurve::OutQuart),
      m_height(this, 180ms)
{
    m_list->setParent(this);
    setFixedHeight(0);
    m_height.onChange = [this](qreal height) { setFixedHeight(qRound(height)); };
}

void SidebarList::setRows(const QList<SidebarRowModel> &rows)
{
    if (rows == m_rows)
        return;
    const bool wasEmpty = std::exchange(m_rows, rows).isEmpty();
    const bool hadSelection = !std::exchange(m_selected, {}).isEmpty();
    QList<ListRow> listRows;
    for (qsizetype index = 0; index < rows.size(); ++index) {
        listRows << ListRow{
            .kind = m_rowKind, .id = rows[index].id, .index = index, .gapAbove = index > 0 ? rowGap : 0};
        if (rows[index].isSelected)
            m_selected << index;
    }
    m_list->setRows(listRows);

    const int height = std::max(0, int(rows.size()) * pitch() - rowGap);
    m_list->resize(width(), height);
    if (wasEmpty)
        m_height.jumpTo(height);
    m_height.animateTo(height);
    const auto position = qreal(m_selected.value(0));
    if (!hadSelection)
        m_highlight.jumpTo(position);
    m_highlight.animateTo(position);
    update();
}

void SidebarList::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    for (const qsizetype position : std::as_const(m_selected))
        paintHighlight(painter, position == m_selected.first() ? m_highlight.value() : qreal(position));
}

void SidebarList::resizeEvent(QResizeEvent *)
{
    m_list->resize(width(), m_list->height());
}

int SidebarList::pitch() const
{
    return m_rowHeight + rowGap;
}

void SidebarList::paintHighlight(QPainter &painter, qreal position) const
{
    const QRectF pill(0, position * pitch(), width(), m_rowHeight);
    fillRounded(painter, pill, SidebarRow::cornerRadius, DS::chromeSelected);
    strokeRounded(painter, pill, SidebarRow::cornerRadius, verticalGradient(DS::white(0.1), DS::white(0.02)), 0.5);
}
