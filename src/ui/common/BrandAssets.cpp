#include "ui/common/BrandAssets.h"

#include "base/Literals.h"

#include <QPainter>
#include <QSvgRenderer>

QPixmap BrandAssets::appIcon()
{
    return {u":/AppIcon.png"_s};
}

QPixmap BrandAssets::menuBarMark(int side, const QColor &color)
{
    QPixmap mark(side, side);
    mark.fill(Qt::transparent);
    QPainter painter(&mark);
    QSvgRenderer(u":/MenuBarMark.svg"_s).render(&painter);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(mark.rect(), color);
    return mark;
}

AppMark::AppMark(int size)
{
    setFixedSize(size, size);
}

void AppMark::paintEvent(QPaintEvent *)
{
    const QSize pixels = size() * devicePixelRatioF();
    if (m_scaled.size() != pixels)
        m_scaled = BrandAssets::appIcon().scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QPainter(this).drawPixmap(rect(), m_scaled);
}
