#include "ui/common/Icon.h"

#include "base/Literals.h"
#include "ui/common/Painting.h"
#include "ui/common/Symbols.h"

Icon::Icon(const QString &symbol, const TextStyle &style) : m_symbol(symbol), m_style(style), m_angle(this, 150ms)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void Icon::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    update();
}

void Icon::setColor(const QColor &color)
{
    if (color == m_style.color)
        return;
    m_style.color = color;
    update();
}

QSize Icon::sizeHint() const
{
    return QSize(1, 1) * symbolSide(m_style.size);
}

void Icon::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    painter.translate(QPoint(width() / 2, height() / 2));
    painter.rotate(m_angle.value());
    drawSymbol(painter, {}, m_symbol, m_style);
}

IconTile::IconTile(const QString &symbol, const QColor &tint, int size) : Icon(symbol, Font::regular(size / 2., tint))
{
    setFixedSize(size, size);
}
