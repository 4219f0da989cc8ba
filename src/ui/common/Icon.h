#pragma once

#include "ui/common/Animation.h"
#include "ui/common/TextStyle.h"

#include <QWidget>

/// A symbol, in the middle of whatever size the widget is given.
class Icon : public QWidget
{
    Q_OBJECT

public:
    Icon(const QString &symbol, const TextStyle &style);

    const QString &symbol() const { return m_symbol; }
    void setSymbol(const QString &symbol);
    void setColor(const QColor &color);
    /// Turns it clockwise, as a disclosure chevron does.
    void turnTo(qreal degrees) { m_angle.animateTo(degrees); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_symbol;
    TextStyle m_style;
    Animated m_angle;
};

class IconTile : public Icon
{
public:
    IconTile(const QString &symbol, const QColor &tint, int size);
};
