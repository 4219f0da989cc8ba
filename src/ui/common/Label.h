#pragma once

#include "ui/common/TextStyle.h"

#include <QWidget>

class QTextLayout;

struct LabelOptions {
    static constexpr int anyLines = 0;

    /// The most lines it wraps to.
    int lines = 1;
    /// With `Qt::ElideNone` it always keeps its natural width.
    Qt::TextElideMode elide = Qt::ElideRight;
    Qt::Alignment alignment = Qt::AlignLeft;
    /// How far the type shrinks before it is elided.
    qreal minimumScale = 1;
    /// Once elided, it takes only the width of what it shows, so that what follows it in a row keeps its place.
    bool snug = false;
};

/// A text, never read as HTML. It gives way in a layout that is short of room.
class Label : public QWidget
{
    Q_OBJECT

public:
    static constexpr LabelOptions wrapping{.lines = LabelOptions::anyLines};
    static constexpr LabelOptions rigid{.elide = Qt::ElideNone};
    static constexpr LabelOptions elidingMiddle{.elide = Qt::ElideMiddle};
    static constexpr LabelOptions snugMiddle{.elide = Qt::ElideMiddle, .snug = true};
    static constexpr LabelOptions trailing{.alignment = Qt::AlignRight};

    explicit Label(const TextStyle &style, const LabelOptions &options = {});
    Label(const QString &text, const TextStyle &style, const LabelOptions &options = {});

    const QString &text() const { return m_text; }
    void setText(const QString &text);
    /// Sets the text, and hides the label while it is empty.
    void setTextOrHide(const QString &text);
    /// For a wrapping label: `lead` in bold, a space, and the rest.
    void setTextWithLead(const QString &lead, const QString &rest);

    const TextStyle &textStyle() const { return m_style; }
    void setTextStyle(const TextStyle &style);
    void setColor(const QColor &color) { setTextStyle(m_style.colored(color)); }

    int baseline() const { return m_style.baselineIn(m_style.lineHeight()); }

    QSize sizeHint() const override { return {m_naturalWidth, m_style.lineHeight()}; }
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return wraps(); }
    int heightForWidth(int width) const override;
    /// The width it needs of `width` for what it then shows; all of it unless it is snug.
    int snugWidth(int width) const;
    /// Whether all of the text shows in `width`, on the lines it may take, without being cut.
    bool showsAllIn(int width) const;

protected:
    /// A text that had to be cut shows in full as the tooltip, above what the widgets around it say there.
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool wraps() const { return m_options.lines != 1; }
    qreal linePitch() const { return m_style.lineHeight() + m_style.lineSpacing; }
    void measure();
    void breakLines(QTextLayout &layout, int width) const;
    void paintLines(QPainter &painter) const;

    QString m_text;
    TextStyle m_style;
    LabelOptions m_options;
    qsizetype m_leadLength = 0;
    int m_naturalWidth = 0;
    /// The last answer of `heightForWidth`, which layouts ask again and again.
    mutable QSize m_wrappedSize;
};
