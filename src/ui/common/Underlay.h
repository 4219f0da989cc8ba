#pragma once

#include <QWidget>

#include <functional>

/// Paints behind a widget and beyond its edges, without taking room or clicks: a shadow, a glow.
/// It follows the widget everywhere and ends with it.
class Underlay : public QWidget
{
public:
    /// Gets the followed widget's rectangle.
    using Paint = std::function<void(QPainter &, const QRectF &)>;

    Underlay(QWidget *followed, int reach, Paint paint);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QWidget *m_followed;
    QMargins m_reach;
    Paint m_paint;
};

/// The black shadow of a floating card, `drop` below it.
Underlay *addShadow(QWidget *card, qreal cornerRadius, qreal opacity, int blur, int drop);
