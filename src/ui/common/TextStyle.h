#pragma once

#include "ui/common/Tokens.h"

#include <QFont>

class QPainter;
class QRectF;

/// How a text is set. Sizes are logical pixels and may be fractions.
struct TextStyle {
    enum class Design { proportional, tabularDigits, monospaced };

    qreal size = 13;
    QFont::Weight weight = QFont::Normal;
    QColor color = DS::ink;
    Design design = Design::proportional;
    qreal tracking = 0;
    /// Added between the lines of a wrapped text.
    qreal lineSpacing = 0;
    bool isUnderlined = false;

    /// With digits of one width, so that a changing figure stands still. For texts of one line.
    TextStyle tabular() const { return with(&TextStyle::design, Design::tabularDigits); }
    TextStyle mono() const { return with(&TextStyle::design, Design::monospaced); }
    TextStyle colored(const QColor &other) const { return with(&TextStyle::color, other); }
    TextStyle tracked(qreal amount) const { return with(&TextStyle::tracking, amount); }
    TextStyle spaced(qreal amount) const { return with(&TextStyle::lineSpacing, amount); }

    /// The font of the nearest whole size: Qt knows no others.
    QFont font() const;
    /// What `font` must be scaled by to have `size`.
    qreal fontScale() const;
    int lineHeight() const;
    /// The baseline that centres capitals in a box of this height.
    int baselineIn(qreal height) const;

    bool operator==(const TextStyle &) const = default;

private:
    template<typename Value>
    TextStyle with(Value TextStyle::*member, const Value &value) const
    {
        TextStyle changed = *this;
        changed.*member = value;
        return changed;
    }
};

namespace Font {

TextStyle regular(qreal size, const QColor &color = DS::ink);
TextStyle medium(qreal size, const QColor &color = DS::ink);
TextStyle semibold(qreal size, const QColor &color = DS::ink);
TextStyle bold(qreal size, const QColor &color = DS::ink);

} // namespace Font

/// The whole pixels that one line of text needs.
int textWidth(const QString &text, const TextStyle &style);

/// The line that `drawText` shows in a box `width` pixels wide.
QString fittedText(const QString &text, const TextStyle &style, qreal width, Qt::TextElideMode elide = Qt::ElideRight);

/// Draws one line, centred vertically, and shortens it when it does not fit.
void drawText(QPainter &painter, const QRectF &box, const QString &text, const TextStyle &style,
              Qt::Alignment alignment = Qt::AlignLeft, Qt::TextElideMode elide = Qt::ElideRight);
