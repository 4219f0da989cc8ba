#include "ui/common/Tokens.h"

#include <cmath>

QColor DS::faded(QColor color, double opacity)
{
    color.setAlphaF(float(color.alphaF() * opacity));
    return color;
}

QColor DS::mixed(const QColor &from, const QColor &to, double amount)
{
    const double opacity = std::lerp(from.alphaF(), to.alphaF(), amount);
    if (opacity <= 0)
        return clear;
    // Each side counts as much as it shows, so that fading in from clear does not pass through another hue.
    const double share = to.alphaF() * amount / opacity;
    return srgb(std::lerp(from.redF(), to.redF(), share), std::lerp(from.greenF(), to.greenF(), share),
                std::lerp(from.blueF(), to.blueF(), share), opacity);
}

QColor ProjectPalette::color(const QString &projectName)
{
    quint64 hash = 5381;
    for (const char byte : projectName.toUtf8())
        hash = hash * 33 + quint8(byte);
    return swatches[hash % swatches.size()];
}
