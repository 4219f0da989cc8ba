#include "ui/monitor/pulse/PulseChart.h"

#include "ui/common/Label.h"
#include "ui/common/Layout.h"
#include "ui/common/Painting.h"
#include "ui/monitor/pulse/CPUHistory.h"
#include "ui/monitor/pulse/PulseChartLayout.h"

PulseChart::Slot::Slot(QWidget *chart) : height(chart, 300ms), element(new QWidget(chart)) {}

PulseChart::PulseChart(int height, qreal preferredSpacing) : m_preferredSpacing(preferredSpacing)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

std::optional<PulseChart::Hit> PulseChart::pointAt(const std::optional<QPointF> &point)
{
    std::optional<qsizetype> index;
    if (point && QRectF(rect()).contains(*point))
        index = PulseChartLayout::barAt(point->x(), std::ssize(m_slots), width(), m_preferredSpacing);
    if (std::exchange(m_hovered, index) != index)
        update();
    if (!index)
        return std::nullopt;
    const Slot &slot = m_slots[size_t(*index)];
    return slot.bar ? std::optional(Hit{slot.bar->detail, slot.element->geometry()}) : std::nullopt;
}

void PulseChart::setSlots(const QList<std::optional<PulseBar>> &bars)
{
    if (std::ranges::equal(m_slots, bars, {}, &Slot::bar))
        return;
    for (; std::ssize(m_slots) > bars.size(); m_slots.pop_back())
        delete m_slots.back().element;
    while (std::ssize(m_slots) < bars.size())
        m_slots.emplace_back(this);

    for (qsizetype index = 0; Slot & slot : m_slots) {
        slot.bar = bars[index++];
        slot.element->setVisible(slot.bar.has_value());
        if (!slot.bar)
            continue;
        slot.element->setAccessibleName(slot.bar->detail.spoken());
        if (slot.height.target() == 0)
            slot.height.jumpTo(slot.bar->height);
        slot.height.animateTo(slot.bar->height);
    }
    placeElements();
    update();
}

void PulseChart::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    for (qsizetype index = 0; const Slot &slot : m_slots) {
        if (slot.bar)
            paintBar(painter, frameOf(index), {slot.height.value(), slot.bar->color}, index == m_hovered);
        ++index;
    }
}

void PulseChart::resizeEvent(QResizeEvent *)
{
    placeElements();
}

QRectF PulseChart::frameOf(qsizetype index) const
{
    const auto metrics = PulseChartLayout::barMetrics(std::ssize(m_slots), width(), m_preferredSpacing);
    return {metrics.leftOf(index), 0, metrics.width, qreal(height())};
}

void PulseChart::placeElements()
{
    for (qsizetype index = 0; const Slot &slot : m_slots)
        slot.element->setGeometry(frameOf(index++).toRect());
}

RuntimeDotsChart::RuntimeDotsChart() : PulseChart(16, 4) {}

void RuntimeDotsChart::setDots(const QList<PulseBar> &dots)
{
    setSlots({dots.begin(), dots.end()});
}

void RuntimeDotsChart::paintBar(QPainter &painter, const QRectF &slot, const PulseBar &bar, bool isHovered) const
{
    const qreal margin = (slot.height() - bar.height) / 2 - (isHovered ? 1 : 0);
    fillRounded(painter, slot.adjusted(0, margin, 0, -margin), 2, bar.color);
}

Sparkline::Sparkline()
    : PulseChart(52, 3), m_emptyNote(new Label(u"No samples yet"_s, Font::regular(10, DS::white(0.4))))
{
    setMinimumWidth(36);
    hStack(0, {m_emptyNote}).aligned(Qt::AlignCenter).into(this);
}

void Sparkline::setHistory(const QList<PulseBar> &history)
{
    m_emptyNote->setVisible(history.isEmpty());
    setSlots(PulseChartLayout::sampleSlots(history, cpuHistorySlots));
}

void Sparkline::paintBar(QPainter &painter, const QRectF &slot, const PulseBar &bar, bool isHovered) const
{
    if (isHovered)
        fillRounded(painter, slot, 2, DS::white(0.15));
    fillRounded(painter, slot.adjusted(0, slot.height() - bar.height, 0, 0), 1.5, bar.color);
}
