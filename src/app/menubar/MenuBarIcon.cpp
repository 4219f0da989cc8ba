#include "app/menubar/MenuBarIcon.h"

#include "ui/common/BrandAssets.h"
#include "ui/common/Painting.h"
#include "ui/common/TextStyle.h"

#include <QFontMetrics>

#include <algorithm>

namespace {

/// The sizes that trays ask for. Each is painted by itself, since scaled type blurs.
constexpr int traySides[]{16, 22, 24, 32, 48, 64};

constexpr int stripMarkSide = 18;
constexpr int stripSpacing = 3;
constexpr int stripScale = 2;

QPixmap transparentPixmap(QSize size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

/// The largest type whose digits are no taller than `room` and in which the text is no wider.
QFont fittingFont(const QString &text, QSize room)
{
    constexpr qreal digitHeightShare = 0.73;
    QFont font = Font::bold(room.height()).font();
    for (int size = qRound(room.height() / digitHeightShare); size > 0; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room.width())
            break;
    }
    return font;
}

void drawFitted(QPainter &painter, const QRect &box, const QString &text, const QColor &color)
{
    const QFont font = fittingFont(text, box.size());
    const QFontMetrics metrics(font);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(box.left() + (box.width() - metrics.horizontalAdvance(text) + 1) / 2,
                     box.top() + (box.height() + metrics.capHeight() + 1) / 2, text);
    painter.setPen(Qt::NoPen);
}

void drawMark(QPainter &painter, int inset, int markSide)
{
    painter.drawPixmap(inset, inset, BrandAssets::menuBarMark(markSide, DS::white()));
}

void drawCount(QPainter &painter, int side, const QString &count)
{
    drawMark(painter, side / 16, qRound(side * 0.62));
    const int height = qRound(side * 0.55);
    const int padding = qRound(side * 0.09);
    const QSize room(side - 2 * padding, height - 2 * padding);
    const int width = std::max(height, QFontMetrics(fittingFont(count, room)).horizontalAdvance(count) + 2 * padding);
    const QRect badge(side - width, side - height, width, height);
    fillRounded(painter, badge.adjusted(-1, -1, 0, 0), height * 0.4, DS::floating);
    fillRounded(painter, badge, height * 0.35, DS::accentText);
    drawFitted(painter, badge.adjusted(padding, padding, -padding, -padding), count, DS::black());
}

void drawMeasure(QPainter &painter, int side, const QString &number, const QString &unit)
{
    const int margin = qRound(side * 0.1);
    const int numberHeight = int(side * 0.4);
    const int unitHeight = qRound(side * 0.3);
    const int inset = side / 16;
    drawFitted(painter, {inset, margin, side - 2 * inset, numberHeight}, number, DS::white());
    drawFitted(painter, {0, side - margin - unitHeight, side, unitHeight}, unit, DS::accentText);
}

QPixmap tile(const QString &figure, int side)
{
    const auto isOfNumber = [](QChar character) { return character.isDigit() || character == u'.'; };
    const QString number = figure.left(std::ranges::find_if_not(figure, isOfNumber) - figure.begin());
    const QString unit = figure.mid(number.size()).trimmed();

    QPixmap pixmap = transparentPixmap({side, side});
    Painter painter(&pixmap);
    fillRounded(painter, pixmap.rect(), side * 0.2, DS::floating);
    if (figure.isEmpty())
        drawMark(painter, side / 10, side - 2 * (side / 10));
    else if (unit.isEmpty())
        drawCount(painter, side, number);
    else
        drawMeasure(painter, side, number, unit);
    return pixmap;
}

} // namespace

QIcon MenuBarIcon::square(const QString &figure)
{
    QIcon icon;
    for (const int side : traySides)
        icon.addPixmap(tile(figure, side));
    return icon;
}

QIcon MenuBarIcon::strip(const QString &figure)
{
    const TextStyle style = Font::medium(13, DS::black()).tabular();
    const QRect mark(0, 0, stripMarkSide, stripMarkSide);
    const QRect text(stripMarkSide + stripSpacing, 0, textWidth(figure, style), stripMarkSide);

    QPixmap pixmap = transparentPixmap((figure.isEmpty() ? mark : mark | text).size() * stripScale);
    pixmap.setDevicePixelRatio(stripScale);
    {
        Painter painter(&pixmap);
        painter.drawPixmap(mark, BrandAssets::menuBarMark(stripMarkSide * stripScale, style.color));
        drawText(painter, text, figure, style);
    }
    QIcon icon(pixmap);
    icon.setIsMask(true);
    return icon;
}
