#include "base/Literals.h"
#include "kit/ui/Widgets.h"
#include "ui/common/BrandAssets.h"
#include "ui/common/PlainText.h"
#include "ui/common/Symbols.h"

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
    const QString text = u"The quick brown fox jumps over the lazy dog"_s;
    EXPECT_LT(textWidth(text, Font::regular(11)), textWidth(text, Font::regular(11.5)));
    EXPECT_LT(textWidth(text, Font::regular(11.5)), textWidth(text, Font::regular(12)));
    EXPECT_EQ(textWidth(u"111.1 MB"_s, Font::regular(12).tabular()),
              textWidth(u"480.9 MB"_s, Font::regular(12).tabular()));
}

TEST(Look, ATooltipShowsMarkupAsItIs)
{
    QWidget widget;
    setPlainToolTip(&widget, u"<b>fix</b> &amp; go"_s);
    EXPECT_EQ(toolTipOf(&widget), u"<b>fix</b> &amp; go"_s);
}
