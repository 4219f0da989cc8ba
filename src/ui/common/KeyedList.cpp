#include "ui/common/KeyedList.h"

#include "base/Literals.h"
#include "ui/common/Popover.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QScopedValueRollback>
#include <QScrollArea>

#include <algorithm>
#include <utility>

namespace {

/// How far beyond the view rows have widgets. Tab needs the next row to exist.
constexpr int overscan = 160;

QScrollArea *scrollAreaAround(const QWidget *widget)
{
    for (; !widget->isWindow(); widget = widget->parentWidget()) {
        if (auto *area = qobject_cast<QScrollArea *>(widget->parentWidget()))
            return area;
    }
    return nullptr;
}

bool holdsFocus(const QWidget *row)
{
    return row->isAncestorOf(row->window()->focusWidget());
}

void discard(QWidget *row)
{
    // Focus must not slip to another row's control, where the next key would act on the wrong thing.
    if (holdsFocus(row))
        row->parentWidget()->setFocus();
    // It may be the very row whose click brought us here.
    row->hide();
    row->deleteLater();
}

/// Qt cannot fill shapes of any size, and a card may hold thousands of rows.
QRect cutNear(const QRect &card, const QRect &area)
{
    return card & QRect(card.left(), area.top() - overscan, card.width(), area.height() + 2 * overscan);
}

} // namespace

KeyedList::KeyedList(qreal cardRadius) : m_cardRadius(cardRadius), m_glide(this, 400ms)
{
    m_glide.onChange = [this](qreal) { placeWidgets(); };
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void KeyedList::setRows(QList<ListRow> rows)
{
    const bool glides = m_animatesChanges && isVisible() && !m_rows.isEmpty()
        && !std::ranges::equal(m_rows, std::as_const(rows), {}, &ListRow::id, &ListRow::id);
    QMultiHash<Key, QWidget *> former;
    QHash<Key, int> formerTops;
    for (const auto &[position, widget] : m_widgets.asKeyValueRange()) {
        former.insert(keyAt(position), widget);
        formerTops.insert(keyAt(position), widget->y());
    }
    const QHash<Key, int> formerHeights = std::exchange(m_unusualHeights, {});
    m_widgets.clear();
    m_rows = std::move(rows);

    m_heights.resize(m_rows.size());
    for (qsizetype position = 0; position < m_rows.size(); ++position) {
        const Key key = keyAt(position);
        const auto unusual = formerHeights.constFind(key);
        m_heights[position] = unusual == formerHeights.cend() ? m_kinds[key.first].shape.height : *unusual;
        if (unusual != formerHeights.cend())
            m_unusualHeights.insert(key, *unusual);
        if (QWidget *widget = former.take(key))
            m_widgets.insert(position, widget);
    }
    arrange();
    {
        const QScopedValueRollback synchronizing(m_isSynchronizing, true);
        std::ranges::for_each(former, discard);
    }
    refreshRows();
    if (glides)
        glideFrom(formerTops);
}

void KeyedList::refreshRows()
{
    {
        const QScopedValueRollback synchronizing(m_isSynchronizing, true);
        for (const auto &[position, widget] : m_widgets.asKeyValueRange())
            m_kinds[m_rows[position].kind].update(*widget, m_rows[position].index);
    }
    synchronize();
}

QWidget *KeyedList::widgetFor(const QString &id) const
{
    return m_widgets.value(std::ranges::find(m_rows, id, &ListRow::id) - m_rows.begin());
}

void KeyedList::scrollTo(const QString &id)
{
    const qsizetype position = std::ranges::find(m_rows, id, &ListRow::id) - m_rows.begin();
    QScrollArea *area = scrollAreaAround(this);
    if (!area || position == m_rows.size())
        return;
    // The scroll range must know of the rows first.
    settleLayout(area);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QRect frame = m_frames[position];
    area->ensureVisible(0, mapTo(area->widget(), frame.center()).y(), 0, frame.height() / 2 + 8);
}

std::optional<CardHolder::Outline> KeyedList::cardBehind(const QRect &rect) const
{
    const auto card = std::ranges::lower_bound(m_cards, rect.top(), {}, &QRect::bottom);
    if (card == m_cards.end() || !card->intersects(rect))
        return std::nullopt;
    return Outline{cutNear(*card, rect), m_cardRadius};
}

bool KeyedList::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
        // Scrolling moves one of the widgets around us.
        for (QWidget *outer = this; !outer->isWindow();) {
            outer = outer->parentWidget();
            outer->installEventFilter(this);
        }
        [[fallthrough]];
    case QEvent::Resize:
        arrange();
        [[fallthrough]];
    case QEvent::Move:
    case QEvent::LayoutRequest:
        synchronize();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool KeyedList::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        synchronize();
    return false;
}

void KeyedList::paintEvent(QPaintEvent *event)
{
    const QRect area = event->rect();
    Painter painter(this);
    for (auto card = std::ranges::lower_bound(m_cards, area.top(), {}, &QRect::bottom);
         card != m_cards.end() && card->top() <= area.bottom(); ++card)
        fillRounded(painter, cutNear(*card, area), m_cardRadius, DS::panel);
    for (qsizetype position = firstReaching(area.top());
         position < m_rows.size() && m_frames[position].top() <= area.bottom() + 1; ++position) {
        if (continuesCard(position) && m_rows[position].backing == ListRow::Backing::card)
            painter.fillRect(0, m_frames[position].top() - 1, width(), 1, DS::rowDivider);
    }
}

bool KeyedList::continuesCard(qsizetype position) const
{
    const ListRow &row = m_rows[position];
    return position > 0 && row.gapAbove == 0 && row.backing != ListRow::Backing::none
        && m_rows[position - 1].backing != ListRow::Backing::none;
}

QRect KeyedList::nearView() const
{
    const QScrollArea *area = scrollAreaAround(this);
    const QWidget *view = area ? area->viewport() : window();
    return QRect(mapFrom(view, QPoint()), view->size()).adjusted(0, -overscan, 0, overscan);
}

qsizetype KeyedList::firstReaching(int y) const
{
    return std::ranges::lower_bound(m_frames, y, {}, &QRect::bottom) - m_frames.begin();
}

/// Works out where every row and card lies.
void KeyedList::arrange()
{
    QList<QRect> frames;
    frames.reserve(m_rows.size());
    QList<QRect> cards;
    int y = 0;
    for (qsizetype first = 0, end = 1; first < m_rows.size(); first = end++) {
        const ListRow &row = m_rows.at(first);
        const RowShape &shape = m_kinds.at(row.kind).shape;
        const bool isGrid = shape.minimumCellWidth > 0;
        const int span = width() + shape.cellSpacing;
        const int columns = isGrid ? std::max(1, span / (shape.minimumCellWidth + shape.cellSpacing)) : 1;
        int height = m_heights.at(first);
        for (; end < std::min(first + columns, m_rows.size()) && m_rows.at(end).kind == row.kind; ++end)
            height = std::max(height, m_heights.at(end));

        if (isGrid && first > 0 && m_rows.at(first - 1).kind == row.kind)
            y += shape.cellSpacing;
        else
            y += continuesCard(first) && row.backing == ListRow::Backing::card ? 1 : row.gapAbove;
        for (int column = 0; column < end - first; ++column) {
            const int left = span * column / columns;
            frames << QRect(left, y, span * (column + 1) / columns - shape.cellSpacing - left, height);
        }
        if (continuesCard(first))
            cards.last().setBottom(y + height - 1);
        else if (row.backing != ListRow::Backing::none)
            cards << QRect(0, y, width(), height);
        y += height;
    }
    if (frames != m_frames || cards != m_cards)
        update();
    m_frames = frames;
    m_cards = cards;
    if (std::exchange(m_height, y) != y)
        updateGeometry();
}

/// Brings the widgets in line with the rows and the view.
void KeyedList::synchronize()
{
    if (!isVisible() || m_isSynchronizing)
        return;
    const QScopedValueRollback synchronizing(m_isSynchronizing, true);
    bool heightsChanged = false;
    for (const auto &[position, widget] : m_widgets.asKeyValueRange())
        heightsChanged |= measure(position, widget);
    if (heightsChanged)
        arrange();
    // Rows that turn out lower than was thought bring more rows into view.
    while (fillView())
        arrange();

    const QRect view = nearView();
    m_widgets.removeIf([&](QMap<qsizetype, QWidget *>::iterator entry) {
        const QRect frame = m_frames.at(entry.key());
        const bool isFar = frame.bottom() < view.top() || frame.top() > view.bottom();
        const bool goes = isFar && !holdsFocus(*entry) && !hasOpenPopup(*entry);
        if (goes)
            discard(*entry);
        return goes;
    });
    placeWidgets();
    for (QWidget *widget : std::as_const(m_widgets))
        widget->show();
    chainTabOrder();
}

void KeyedList::placeWidgets()
{
    for (const auto &[position, widget] : m_widgets.asKeyValueRange()) {
        const int offset = qRound(m_glideDistances.value(keyAt(position)) * m_glide.value());
        widget->setGeometry(m_frames.at(position).translated(0, offset));
    }
}

/// Rows that had a widget set out from where it was. The others fade in.
void KeyedList::glideFrom(const QHash<Key, int> &formerTops)
{
    m_glideDistances.clear();
    for (const auto &[position, widget] : m_widgets.asKeyValueRange()) {
        if (const Key key = keyAt(position); formerTops.contains(key)) {
            m_glideDistances.insert(key, formerTops.value(key) - m_frames.at(position).top());
        } else {
            widget->hide();
            fadeIn(widget);
        }
    }
    m_glide.jumpTo(1);
    m_glide.animateTo(0);
}

/// Whether the row's height turned out to be another.
bool KeyedList::measure(qsizetype position, QWidget *widget)
{
    const int height = settledHeight(widget, m_frames.at(position).width());
    if (height == m_heights.at(position))
        return false;
    m_heights[position] = height;
    m_unusualHeights.insert(keyAt(position), height);
    return true;
}

/// Makes the widgets that the view lacks. True when one of them has another height than was thought.
bool KeyedList::fillView()
{
    const QRect view = nearView();
    bool heightsChanged = false;
    for (qsizetype position = firstReaching(view.top());
         position < m_rows.size() && m_frames.at(position).top() <= view.bottom(); ++position) {
        if (m_widgets.contains(position))
            continue;
        const ListRow &row = m_rows.at(position);
        QWidget *widget = m_kinds.at(row.kind).make();
        widget->setParent(this);
        widget->resize(m_frames.at(position).size());
        m_kinds.at(row.kind).update(*widget, row.index);
        m_widgets.insert(position, widget);
        heightsChanged |= measure(position, widget);
    }
    return heightsChanged;
}

/// Qt puts new widgets at the end of the window's tab order, wherever their rows lie.
void KeyedList::chainTabOrder()
{
    if (m_widgets.values() == m_tabOrder)
        return;
    m_tabOrder = m_widgets.values();
    // Qt chains only what takes focus.
    setFocusPolicy(Qt::TabFocus);
    QWidget *previous = this;
    for (QWidget *row : std::as_const(m_tabOrder)) {
        for (QWidget *widget : QWidgetList{row} + row->findChildren<QWidget *>()) {
            if (widget->focusPolicy() & Qt::TabFocus && widget->window() == window())
                setTabOrder(std::exchange(previous, widget), widget);
        }
    }
    setFocusPolicy(Qt::NoFocus);
}
