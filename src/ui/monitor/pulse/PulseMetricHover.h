#pragma once

#include <QColor>
#include <QString>

/// What the card says that shows while the pointer rests on an element of the pulse strip.
struct PulseMetricHover {
    QString title;
    QString summary;
    QString footnote;

    /// The same for a screen reader.
    QString spoken() const { return title + u'\n' + summary + u'\n' + footnote; }

    bool operator==(const PulseMetricHover &) const = default;
};

/// A runtime's dot, or one reading of the CPU history.
struct PulseBar {
    qreal height = 0;
    QColor color;
    PulseMetricHover detail;

    bool operator==(const PulseBar &) const = default;
};
