#include "base/Literals.h"
#include "kit/ui/Widgets.h"
#include "ui/common/BrandAssets.h"
#include "ui/common/PlainText.h"
#include "ui/common/Symbols.h"

#include <QPainter>

#include <gtest/gtest.h>

namespace {

bool showsSomething(const QPixmap &pixmap)
{
    QImage blank = pixmap.toImage();
    blank.fill(Qt::transparent);
    return pixmap.toImage() != blank;
}

} // namespace

TEST(Look, EverySymbolAndBrandImageHasItsDrawing)
{
    for (const QString &name : symbolNames())
        EXPECT_TRUE(showsSomething(symbolPixmap(name, Font::regular(13), 2))) << qPrintable(name);
    EXPECT_TRUE(showsSomething(BrandAssets::appIcon()));
    EXPECT_TRUE(showsSomething(BrandAssets::menuBarMark(18, DS::white())));
}

TEST(Look, AProjectKeepsItsColour)
{
    EXPECT_EQ(ProjectPalette::color({}), DS::white(0.52));
    EXPECT_EQ(ProjectPalette::color(u"abc"_s), DS::accent);
}

TEST(Look, SizesMayBeFractionsAndTabularFiguresKeepTheirWidth)
{
    const QString text = u"Move shop/fix-login to Trash -> 2 files → café"_s;
    EXPECT_LT(textWidth(text, Font::regular(11)), textWidth(text, Font::regular(11.5)));
    EXPECT_LT(textWidth(text, Font::regular(11.5)), textWidth(text, Font::regular(12)));
    EXPECT_EQ(textWidth(u"111.1 MB"_s, Font::regular(12).tabular()),
              textWidth(u"480.9 MB"_s, Font::regular(12).tabular()));
}

/// A line drawn where `drawText` puts the baseline, shaped anew, or through `drawText` itself.
QImage drawnLine(const QString &text, const TextStyle &style, qreal scale, QPointF at, bool isShapedAnew)
{
    QImage image(QSize(480, 60) * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    QPainter painter(&image);
    const QRectF box(at, QSizeF(420, 20));
    if (isShapedAnew) {
        painter.translate(box.left(), qRound(box.top()) + style.baselineIn(box.height()));
        painter.scale(style.fontScale(), style.fontScale());
        painter.setFont(style.font());
        painter.setPen(style.color);
        painter.drawText(QPointF(), text);
    } else {
        drawText(painter, box, text, style);
    }
    return image;
}

TEST(Look, ALineLaidOutOnceDrawsAsIfShapedAnewWhereverItGoes)
{
    const QString text = u"Move shop/fix-login to Trash -> 2 files → café"_s;
    const TextStyle link{.size = 12, .color = DS::accent, .isUnderlined = true};
    for (const TextStyle &style :
         {Font::regular(13), Font::semibold(11.5).tracked(0.4), Font::regular(12).mono(), link}) {
        for (const qreal scale : {1.0, 2.0}) {
            for (const QPointF at : {QPointF(4, 10), QPointF(30.5, 20), QPointF(4, 10)}) {
                EXPECT_EQ(drawnLine(text, style, scale, at, false), drawnLine(text, style, scale, at, true))
                    << style.size << (style.isUnderlined ? " underlined" : "") << " at scale " << scale << ", "
                    << at.x() << ", " << at.y();
            }
        }
    }
}

TEST(Look, ATooltipShowsMarkupAsItIs)
{
    QWidget widget;
    setPlainToolTip(&widget, u"<b>fix</b> &amp; go"_s);
    EXPECT_EQ(toolTipOf(&widget), u"<b>fix</b> &amp; go"_s);
}
