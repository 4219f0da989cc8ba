#include "ui/monitor/pulse/PulseChartLayout.h"

#include <cmath>

PulseChartLayout::BarMetrics PulseChartLayout::barMetrics(qsizetype count, qreal width, qreal preferredSpacing)
{
    if (count <= 0 || !std::isfinite(width) || width <= 0)
        return {};
    const bool hasGaps = count > 1 && std::isfinite(preferredSpacing);
    const qreal spacing = hasGaps ? std::clamp(preferredSpacing, 0., width / qreal(2 * count)) : 0;
    return {.width = (width - spacing * qreal(count - 1)) / qreal(count), .spacing = spacing};
}

std::optional<qsizetype> PulseChartLayout::barAt(qreal x, qsizetype count, qreal width, qreal preferredSpacing)
{
    const BarMetrics bar = barMetrics(count, width, preferredSpacing);
    if (bar.width <= 0 || !std::isfinite(x) || x < 0 || x > width)
        return std::nullopt;
    return std::min(qsizetype((x + bar.spacing / 2) / (bar.width + bar.spacing)), count - 1);
}
