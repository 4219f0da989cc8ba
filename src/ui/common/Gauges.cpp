#include "ui/common/Gauges.h"

#include "base/Literals.h"
#include "ui/common/Painting.h"
#include "ui/common/Symbols.h"

#include <algorithm>

namespace {

constexpr auto ringGlide = 350ms;

} // namespace

Gauge::Gauge(const QColor &color, std::chrono::milliseconds glide) : m_color(color), m_fraction(this, glide) {}

void Gauge::setFraction(qreal fraction)
{
    // Written so that the quotient of two zeros is empty too.
    m_fraction.animateTo(fraction > 0 ? std::min(fraction, 1.) : 0);
}

void Gauge::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

UsageRing::UsageRing(int side, const QColor &color, qreal lineWidth, const QString &glyph)
    : Gauge(color, ringGlide), m_lineWidth(lineWidth), m_glyph(glyph)
{
    setFixedSize(side, side);
}

void UsageRing::paintEvent(QPaintEvent *)
{
    constexpr int degree = 16;
    Painter painter(this);
    strokeRounded(painter, rect(), capsule, DS::white(0.12), m_lineWidth);
    if (shownFraction() > 0) {
        painter.setPen(QPen(color(), m_lineWidth, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(centeredSquare(rect(), width() - m_lineWidth), 90 * degree,
                        -qRound(shownFraction() * 360 * degree));
    }
    drawSymbol(painter, rect(), m_glyph, Font::semibold(14, DS::white()));
}

UsageBar::UsageBar(const QColor &color, int height, const QColor &track, std::chrono::milliseconds glide)
    : Gauge(color, glide), m_track(track)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void UsageBar::setStubWidth(qreal width)
{
    m_stubWidth = width;
    update();
}

void UsageBar::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    fillRounded(painter, rect(), capsule, m_track);
    const qreal leastWidth = m_stubWidth.value_or(height());
    if (m_stubWidth || shownFraction() > 0)
        fillRounded(painter, {0, 0, std::max(leastWidth, shownFraction() * width()), qreal(height())}, capsule,
                    color());
}

ProgressBar::ProgressBar(const QColor &color) : UsageBar(color, 4), m_travel(this, 2s) {}

void ProgressBar::setProgress(std::optional<qreal> fraction)
{
    m_isKnown = fraction.has_value();
    setFraction(fraction.value_or(0));
    update();
}

void ProgressBar::paintEvent(QPaintEvent *event)
{
    UsageBar::paintEvent(event);
    if (m_isKnown)
        return;
    const qreal length = 0.3 * width();
    Painter painter(this);
    fillRounded(painter, {m_travel.swing() * (width() - length), 0, length, qreal(height())}, capsule, color());
}
