#pragma once

#include <QList>

#include <algorithm>
#include <optional>

namespace PulseChartLayout {

struct BarMetrics {
    qreal width = 0;
    qreal spacing = 0;

    qreal leftOf(qsizetype index) const { return qreal(index) * (width + spacing); }
};

/// Exactly `capacity` slots with the newest sample in the last.
template<typename Sample>
QList<std::optional<Sample>> sampleSlots(const QList<Sample> &samples, qsizetype capacity)
{
    QList<std::optional<Sample>> places(std::max<qsizetype>(capacity, 0));
    std::copy_n(samples.crbegin(), std::min(samples.size(), places.size()), places.rbegin());
    return places;
}

/// Equal bars that fill the width together with their gaps. A gap takes at most half of a bar's share.
BarMetrics barMetrics(qsizetype count, qreal width, qreal preferredSpacing);

/// The bar at this distance from the left. Each owns half a gap on either side.
std::optional<qsizetype> barAt(qreal x, qsizetype count, qreal width, qreal preferredSpacing);

} // namespace PulseChartLayout
