#pragma once

#include "ui/common/Animation.h"
#include "ui/common/Tokens.h"

#include <QWidget>

#include <optional>

/// Shows a fraction from 0 to 1, and glides to a new one.
class Gauge : public QWidget
{
    Q_OBJECT

public:
    qreal fraction() const { return m_fraction.target(); }
    void setFraction(qreal fraction);
    void setColor(const QColor &color);

protected:
    Gauge(const QColor &color, std::chrono::milliseconds glide);

    qreal shownFraction() const { return m_fraction.value(); }
    const QColor &color() const { return m_color; }

private:
    QColor m_color;
    Animated m_fraction;
};

class UsageRing : public Gauge
{
public:
    UsageRing(int side, const QColor &color, qreal lineWidth, const QString &glyph = {});

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    qreal m_lineWidth;
    QString m_glyph;
};

/// Takes the width it is offered.
class UsageBar : public Gauge
{
public:
    /// Gauges glide in 0.4 s; the Running page's rows and strip move quicker, in 0.3 s.
    static constexpr std::chrono::milliseconds gaugeGlide{400}, quickGlide{300};

    explicit UsageBar(const QColor &color, int height = 6, const QColor &track = DS::white(0.176),
                      std::chrono::milliseconds glide = gaugeGlide);

    /// Keeps a stub of the fill this wide, even at nothing. Without it a fill shows only for a fraction, and then at
    /// least as wide as the bar is high.
    void setStubWidth(qreal width);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_track;
    std::optional<qreal> m_stubWidth;
};

/// How far some work is. While that is unknown, a short stretch travels to and fro.
class ProgressBar : public UsageBar
{
public:
    explicit ProgressBar(const QColor &color);

    void setProgress(std::optional<qreal> fraction);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Loop m_travel;
    bool m_isKnown = false;
};
