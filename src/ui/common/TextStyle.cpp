#include "ui/common/TextStyle.h"

#include "base/Literals.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStaticText>
#include <QtMath>

#include <map>
#include <tuple>

namespace {

constexpr qreal lineHeightFactor = 1.2;
constexpr qreal extraWordSpace = 0.035;
constexpr qreal capHeightFactor = 0.727;

/// The width of the text as the font sets it. Shaping is slow and every repaint asks, so it is remembered.
qreal shapedWidth(const QString &text, const TextStyle &style)
{
    constexpr size_t mostRemembered = 4096;
    static std::map<std::tuple<qreal, QFont::Weight, TextStyle::Design, qreal, QString>, qreal> widths;
    if (widths.size() >= mostRemembered)
        widths.clear();
    const auto [entry, isNew] = widths.try_emplace({style.size, style.weight, style.design, style.tracking, text});
    if (isNew)
        entry->second = QFontMetricsF(style.font()).horizontalAdvance(text);
    return entry->second;
}

/// Visits the pieces of a line with their offsets, and gives its width, both in the font's own scale.
/// Qt cannot ask a font for its tabular figures, so each digit is centred in the room of a zero.
template<typename Visit>
qreal forEachPiece(const QString &text, const TextStyle &style, Visit visit)
{
    if (style.design != TextStyle::Design::tabularDigits) {
        visit(text, 0);
        return shapedWidth(text, style);
    }
    const qreal cell = shapedWidth(u"0"_s, style);
    qreal x = 0;
    for (qsizetype start = 0, end = 1; start < text.size(); start = end++) {
        const bool isDigit = text[start].isDigit();
        while (!isDigit && end < text.size() && !text[end].isDigit())
            ++end;
        const QString piece = text.sliced(start, end - start);
        const qreal advance = shapedWidth(piece, style);
        visit(piece, isDigit ? x + (cell - advance) / 2 : x);
        x += isDigit ? cell : advance;
    }
    return x;
}

/// Draws one piece with its baseline at `origin`. Shaping is the slow part of drawing text, and pages paint the same
/// pieces again on every frame of an animation and on every page they bring back, so the laid-out line is kept, for
/// each transform that it was drawn with. Qt draws the underline of a kept line a little apart, so an underlined piece
/// is shaped anew.
void drawPiece(QPainter &painter, const QPointF &origin, const QString &piece, const TextStyle &style,
               const QFont &font)
{
    if (style.isUnderlined)
        return painter.drawText(origin, piece);
    constexpr size_t mostRemembered = 4096;
    using Key = std::tuple<qreal, QFont::Weight, TextStyle::Design, qreal, qreal, qreal, qreal, qreal, QString>;
    static std::map<Key, std::pair<QStaticText, qreal>> lines;
    if (lines.size() >= mostRemembered)
        lines.clear();
    const QTransform &transform = painter.deviceTransform();
    const auto [entry, isNew] =
        lines.try_emplace({style.size, style.weight, style.design, style.tracking, transform.m11(), transform.m12(),
                           transform.m21(), transform.m22(), piece});
    auto &[line, ascent] = entry->second;
    if (isNew) {
        line.setTextFormat(Qt::PlainText);
        line.setText(piece);
        line.prepare(QTransform(transform.m11(), transform.m12(), transform.m21(), transform.m22(), 0, 0), font);
        const QFontMetricsF metrics(font);
        ascent = metrics.ascent() + std::max(0.0, metrics.leading());
    }
    painter.drawStaticText(origin - QPointF(0, ascent), line);
}

qreal advanceOf(const QString &text, const TextStyle &style)
{
    return forEachPiece(text, style, [](const QString &, qreal) {});
}

/// A file name may hold line breaks and tabs.
QString onOneLine(QString text)
{
    return text.replace(u'\n', u' ').replace(u'\t', u' ');
}

} // namespace

QFont TextStyle::font() const
{
    static const QStringList proportional = {u"Inter"_s};
    static const QStringList monospaced = {u"JetBrains Mono"_s, u"Menlo"_s, u"DejaVu Sans Mono"_s};

    QFont font(design == Design::monospaced ? monospaced : proportional);
    font.setPixelSize(qRound(size));
    font.setWeight(weight);
    font.setUnderline(isUnderlined);
    // Hinted glyphs have whole advances, which spaces small type unevenly and differs between screens.
    font.setHintingPreference(QFont::PreferNoHinting);
    // Unshaped, the "->" and "!=" of a command stay two characters.
    const int shaping = design == Design::monospaced ? QFont::PreferNoShaping : 0;
    font.setStyleStrategy(QFont::StyleStrategy(QFont::NoSubpixelAntialias | shaping));
    if (tracking != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, tracking);
    // Inter's word space is too narrow for small, light type on a dark ground.
    if (design != Design::monospaced)
        font.setWordSpacing(size * extraWordSpace);
    return font;
}

qreal TextStyle::fontScale() const
{
    return size / qRound(size);
}

int TextStyle::lineHeight() const
{
    return qCeil(size * lineHeightFactor);
}

int TextStyle::baselineIn(qreal height) const
{
    return qRound((height + size * capHeightFactor) / 2);
}

TextStyle Font::regular(qreal size, const QColor &color)
{
    return {size, QFont::Normal, color};
}

TextStyle Font::medium(qreal size, const QColor &color)
{
    return {size, QFont::Medium, color};
}

TextStyle Font::semibold(qreal size, const QColor &color)
{
    return {size, QFont::DemiBold, color};
}

TextStyle Font::bold(qreal size, const QColor &color)
{
    return {size, QFont::Bold, color};
}

int textWidth(const QString &text, const TextStyle &style)
{
    return text.isEmpty() ? 0 : qCeil(advanceOf(onOneLine(text), style) * style.fontScale());
}

QString fittedText(const QString &text, const TextStyle &style, qreal width, Qt::TextElideMode elide)
{
    const qreal room = width / style.fontScale();
    const QString line = onOneLine(text);
    const qreal natural = advanceOf(line, style);
    if (natural <= room + 0.01)
        return line;
    const qreal digitPadding = natural - shapedWidth(line, style);
    return QFontMetricsF(style.font()).elidedText(line, elide, room - digitPadding);
}

void drawText(QPainter &painter, const QRectF &box, const QString &text, const TextStyle &style,
              Qt::Alignment alignment, Qt::TextElideMode elide)
{
    const QFont font = style.font();
    const qreal scale = style.fontScale();
    const qreal room = box.width() / scale;

    const QString shown = fittedText(text, style, box.width(), elide);
    const qreal spare = (room - advanceOf(shown, style)) * scale;
    const qreal indent = alignment & Qt::AlignRight ? spare : alignment & Qt::AlignHCenter ? spare / 2 : 0;

    painter.save();
    painter.translate(box.left() + indent, qRound(box.top()) + style.baselineIn(box.height()));
    painter.scale(scale, scale);
    painter.setFont(font);
    painter.setPen(style.color);
    forEachPiece(shown, style, [&](const QString &piece, qreal x) { drawPiece(painter, {x, 0}, piece, style, font); });
    painter.restore();
}
