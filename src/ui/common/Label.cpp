#include "ui/common/Label.h"

#include "ui/common/PlainText.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QToolTip>
#include <QtMath>

#include <algorithm>

namespace {

constexpr int narrowestElided = 16;
constexpr int unlimitedWidth = 100'000;
constexpr QChar nonBreakingHyphen = u'\u2011';

/// The plain text of the tooltip that the widget or the nearest of its parents has.
QString toolTipAround(const QWidget *widget)
{
    for (; widget; widget = widget->isWindow() ? nullptr : widget->parentWidget()) {
        if (const QString tip = widget->toolTip(); !tip.isEmpty())
            return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
    }
    return {};
}

} // namespace

Label::Label(const TextStyle &style, const LabelOptions &options) : m_style(style), m_options(options)
{
    setSizePolicy(QSizePolicy::Preferred, wraps() ? QSizePolicy::Preferred : QSizePolicy::Fixed);
}

Label::Label(const QString &text, const TextStyle &style, const LabelOptions &options) : Label(style, options)
{
    setText(text);
}

void Label::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    setAccessibleName(text);
    measure();
}

void Label::setTextOrHide(const QString &text)
{
    setText(text);
    // Showing a widget that has no parent yet would open a window.
    if (text.isEmpty() || parentWidget())
        setVisible(!text.isEmpty());
}

void Label::setTextWithLead(const QString &lead, const QString &rest)
{
    m_leadLength = lead.size();
    setText(lead + u' ' + rest);
}

void Label::setTextStyle(const TextStyle &style)
{
    if (style == m_style)
        return;
    const bool onlyColorDiffers = style == m_style.colored(style.color);
    m_style = style;
    if (onlyColorDiffers)
        return update();
    measure();
    updateGeometry();
}

QSize Label::minimumSizeHint() const
{
    const bool givesWay = m_options.elide != Qt::ElideNone;
    return {givesWay ? std::min(m_naturalWidth, narrowestElided) : m_naturalWidth, m_style.lineHeight()};
}

int Label::heightForWidth(int width) const
{
    if (!wraps())
        return m_style.lineHeight();
    if (m_wrappedSize.width() != width) {
        QTextLayout layout;
        breakLines(layout, width);
        m_wrappedSize = {width, qRound((std::max(layout.lineCount(), 1) - 1) * linePitch()) + m_style.lineHeight()};
    }
    return m_wrappedSize.height();
}

int Label::snugWidth(int width) const
{
    if (!m_options.snug || wraps() || m_options.elide == Qt::ElideNone || m_options.minimumScale < 1
        || m_naturalWidth <= width)
        return width;
    const QString shown = fittedText(m_text, m_style, width, m_options.elide);
    const int snug = std::min(width, textWidth(shown, m_style));
    // Drawn in its snug width, the text must come out the same.
    return fittedText(m_text, m_style, snug, m_options.elide) == shown ? snug : width;
}

bool Label::showsAllIn(int width) const
{
    if (!wraps())
        return m_naturalWidth * m_options.minimumScale <= width - 2 || m_naturalWidth <= width;
    if (m_options.lines == LabelOptions::anyLines)
        return true;
    QTextLayout layout;
    breakLines(layout, width);
    if (layout.lineCount() == 0)
        return true;
    const QTextLine last = layout.lineAt(layout.lineCount() - 1);
    return last.textStart() + last.textLength() >= m_text.size();
}

bool Label::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip || m_text.isEmpty() || showsAllIn(width()))
        return QWidget::event(event);
    const QString around = toolTipAround(this);
    // A row may already say in full what it had to cut, and says it once.
    if (around.contains(m_text))
        return QWidget::event(event);
    const QString text = around.isEmpty() ? m_text : m_text + u'\n' + around;
    QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), toolTipMarkup(text), this, rect());
    return true;
}

void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (wraps())
        return paintLines(painter);
    TextStyle style = m_style;
    if (m_naturalWidth > width())
        style.size *= std::max(m_options.minimumScale, qreal(width() - 2) / m_naturalWidth);
    drawText(painter, rect(), m_text, style, m_options.alignment, m_options.elide);
}

void Label::measure()
{
    const int before = m_naturalWidth;
    if (wraps()) {
        QTextLayout layout;
        breakLines(layout, unlimitedWidth);
        qreal widest = 0;
        for (int index = 0; index < layout.lineCount(); ++index)
            widest = std::max(widest, layout.lineAt(index).naturalTextWidth());
        m_naturalWidth = qCeil(widest * m_style.fontScale()) + 1;
        m_wrappedSize = {};
    } else {
        m_naturalWidth = textWidth(m_text, m_style);
    }
    if (wraps() || m_naturalWidth != before)
        updateGeometry();
    update();
}

void Label::breakLines(QTextLayout &layout, int width) const
{
    QTextOption option(m_options.alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout.setTextOption(option);
    layout.setFont(m_style.font());
    // A line that ends in a hyphen cuts a name or a command in two, as in "velk-served-" over "web-1". The hyphen
    // that cannot break looks the same and keeps each index where it was.
    layout.setText(QString(m_text).replace(u'\n', QChar::LineSeparator).replace(u'-', nonBreakingHyphen));
    if (m_leadLength > 0) {
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        layout.setFormats({{0, int(m_leadLength), bold}});
    }

    layout.beginLayout();
    while (m_options.lines == LabelOptions::anyLines || layout.lineCount() < m_options.lines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width / m_style.fontScale());
    }
    layout.endLayout();
}

void Label::paintLines(QPainter &painter) const
{
    QTextLayout layout;
    breakLines(layout, width());
    const qreal scale = m_style.fontScale();
    painter.setPen(m_style.color);
    for (int index = 0; index < layout.lineCount(); ++index) {
        const QTextLine line = layout.lineAt(index);
        const int top = qRound(index * linePitch());
        const bool isCutOff = index + 1 == m_options.lines && line.textStart() + line.textLength() < m_text.size();
        painter.resetTransform();
        if (isCutOff) {
            return drawText(painter, QRect(0, top, width(), m_style.lineHeight()), m_text.sliced(line.textStart()),
                            m_style, m_options.alignment, m_options.elide);
        }
        painter.translate(0, top + baseline());
        painter.scale(scale, scale);
        line.draw(&painter, {0, -line.ascent()});
    }
}
