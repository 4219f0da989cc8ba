#pragma once

#include "ui/common/Animation.h"
#include "ui/monitor/pulse/PulseMetricHover.h"

#include <QWidget>

#include <deque>
#include <optional>

/// Bars side by side that share the width, and glide to their heights.
class PulseChart : public QWidget
{
    Q_OBJECT

public:
    struct Hit {
        PulseMetricHover detail;
        QRect frame;
    };

    /// Marks the bar at this point and no other. Nothing when there is none.
    std::optional<Hit> pointAt(const std::optional<QPointF> &point);

protected:
    PulseChart(int height, qreal preferredSpacing);

    void setSlots(const QList<std::optional<PulseBar>> &bars);
    virtual void paintBar(QPainter &painter, const QRectF &slot, const PulseBar &bar, bool isHovered) const = 0;

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Slot {
        explicit Slot(QWidget *chart);

        std::optional<PulseBar> bar;
        Animated height;
        /// Draws nothing. It stands for the bar before a screen reader.
        QWidget *element;
    };

    QRectF frameOf(qsizetype index) const;
    void placeElements();

    qreal m_preferredSpacing;
    std::deque<Slot> m_slots;
    std::optional<qsizetype> m_hovered;
};

/// A dot for each runtime group.
class RuntimeDotsChart : public PulseChart
{
public:
    RuntimeDotsChart();

    void setDots(const QList<PulseBar> &dots);

protected:
    void paintBar(QPainter &painter, const QRectF &slot, const PulseBar &bar, bool isHovered) const override;
};

/// The CPU history, with the latest reading at the right.
class Sparkline : public PulseChart
{
public:
    Sparkline();

    void setHistory(const QList<PulseBar> &history);

protected:
    void paintBar(QPainter &painter, const QRectF &slot, const PulseBar &bar, bool isHovered) const override;

private:
    QWidget *m_emptyNote;
};
