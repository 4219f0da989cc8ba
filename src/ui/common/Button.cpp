#include "ui/common/Button.h"

#include "base/Literals.h"
#include "ui/common/PlainText.h"
#include "ui/common/Spinner.h"
#include "ui/common/Symbols.h"

#include <QKeyEvent>
#include <QtMath>

#include <algorithm>

namespace {

constexpr int keycapHeight = 16;
constexpr auto titleFadeTime = 200ms;
constexpr int keycapPadding = 5;

TextStyle keycapStyle()
{
    return Font::medium(10.5, DS::keycapTextOnPrimary);
}

} // namespace

Button::Button(const QString &title, const ButtonLook &look, Action action)
    : Control(std::move(action), {}), m_look(look), m_title(title), m_titleFade(this, titleFadeTime, 1)
{
    lookChanged();
}

void Button::setLook(const ButtonLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    lookChanged();
}

void Button::setBusy(bool isBusy, const QString &busyTitle)
{
    if (isBusy == m_isBusy && busyTitle == m_busyTitle)
        return;
    m_isBusy = isBusy;
    m_busyTitle = busyTitle;
    if (isBusy) {
        setDown(false);
        m_spin.emplace(this, Spinner::period);
    }
    contentChanged();
}

void Button::setOpen(bool isOpen)
{
    m_isOpen = isOpen;
    update();
}

QSize Button::sizeHint() const
{
    const int contentHeight = std::max(
        {m_look.text.lineHeight(), m_keycap.isEmpty() ? 0 : keycapHeight, m_symbol.isEmpty() ? 0 : symbolWidth()});
    return {m_look.width > 0 ? m_look.width : contentWidth() + qCeil(2 * m_look.horizontalPadding),
            m_look.height > 0 ? m_look.height : contentHeight + qRound(2 * m_look.verticalPadding)};
}

QSize Button::minimumSizeHint() const
{
    // Only a title as long as a branch name or a path gives way.
    constexpr int longestRigidTitle = 180;
    return sizeHint() - QSize(m_look.width > 0 ? 0 : std::max(0, m_titleWidth - longestRigidTitle), 0);
}

void Button::paint(QPainter &painter)
{
    // A busy look dims on top of what an exclusive action elsewhere dims the whole button by, but never below the
    // look of a button that is disabled in itself.
    if (m_isBusy)
        painter.setOpacity(std::min(painter.opacity(), m_look.busyOpacity));
    fillRounded(painter, rect(), m_look.radius, current(m_look.fill, DS::clear));
    strokeRounded(painter, rect(), m_look.radius, m_look.stroke);

    TextStyle text = m_look.text.colored(current(m_look.ink, m_look.text.color));
    text.isUnderlined |= m_look.underlinesWhenHovered && isHovered();
    const TextStyle symbol = m_look.symbol.value_or(text);
    const bool isCentered = m_look.alignment & Qt::AlignHCenter;
    const qreal padding = m_look.fillsWidth && isCentered ? 0 : m_look.horizontalPadding;
    const qreal spare = width() - 2 * padding - contentWidth();

    qreal x = padding + (isCentered ? std::max(spare, 0.) / 2 : 0);
    const auto take = [&](qreal length) {
        const QRectF box(x, 0, length, height());
        x += length > 0 ? length + m_look.spacing : 0;
        return box;
    };
    const QRectF leading = take(leadingWidth());
    if (m_isBusy)
        drawSpinner(painter, centeredSquare(leading, Spinner::mini), text.color, m_spin->phase());
    else
        drawSymbol(painter, leading, m_symbol, symbol);
    const QRectF titleBox = take(m_titleWidth + std::min(spare, 0.));
    if (const qreal fade = m_titleFade.value(); fade < 1) {
        const qreal formerWidth = textWidth(m_formerTitle, text);
        const qreal formerLeft = isCentered ? titleBox.center().x() - formerWidth / 2 : titleBox.left();
        drawText(painter, {formerLeft, 0, formerWidth, qreal(height())}, m_formerTitle,
                 text.colored(DS::faded(text.color, 1 - fade)));
        drawText(painter, titleBox, title(), text.colored(DS::faded(text.color, fade)));
    } else {
        drawText(painter, titleBox, title(), text);
    }

    const QRectF trailing = take(trailingWidth());
    if (m_keycap.isEmpty())
        return drawSymbol(painter, trailing, m_trailingSymbol, symbol);
    const QRectF cap(qRound(trailing.left()), (height() - keycapHeight) >> 1, trailing.width(), keycapHeight);
    fillRounded(painter, cap, 4, DS::keycapOnPrimary);
    drawText(painter, cap, m_keycap, keycapStyle(), Qt::AlignHCenter);
}

bool Button::hitButton(const QPoint &position) const
{
    if (m_isBusy)
        return false;
    // What has a shape of its own is hit inside that shape only, as a pill is not hit beside its round ends.
    if (!m_look.fill.rest.isValid())
        return Control::hitButton(position);
    // A pixel is hit when its middle lies in the shape.
    return isInsideRounded(rect(), m_look.radius, QPointF(position) + QPointF(0.5, 0.5));
}

void Button::keyPressEvent(QKeyEvent *event)
{
    const bool wouldClick = event->key() == Qt::Key_Space || isPlainReturn(*event);
    if (!m_isBusy || !wouldClick)
        Control::keyPressEvent(event);
}

void Button::mousePressEvent(QMouseEvent *event)
{
    // The click of a busy button must not fall through to the row behind it.
    if (!m_isBusy)
        Control::mousePressEvent(event);
}

void Button::change(QString &member, const QString &value)
{
    if (value == member)
        return;
    member = value;
    contentChanged();
}

void Button::lookChanged()
{
    setFeel({.cornerRadius = m_look.fill.rest.isValid() ? m_look.radius : std::min(m_look.radius, 4.),
             .shrinksWhenPressed = m_look.shrinksWhenPressed,
             .pressSprings = m_look.pressSprings,
             .hoverFades = m_look.hoverFades,
             .disabledOpacity = m_look.disabledOpacity});
    setSizePolicy(m_look.fillsWidth ? QSizePolicy::Expanding : QSizePolicy::Maximum, QSizePolicy::Fixed);
    contentChanged();
}

void Button::contentChanged()
{
    if (title() != m_shownTitle) {
        m_formerTitle = std::exchange(m_shownTitle, title());
        // The first title, and one of a button nobody sees, simply appear.
        if (!m_formerTitle.isEmpty() && isVisible()) {
            m_titleFade.jumpTo(0);
            m_titleFade.animateTo(1);
        }
    }
    m_titleWidth = textWidth(title(), m_look.text);
    setText(menuText(title()));
    updateGeometry();
    update();
}

QColor Button::current(const StateColors &colors, const QColor &fallback) const
{
    const QColor rest = colors.rest.isValid() ? colors.rest : fallback;
    const QColor hovered = colors.hovered.isValid() ? colors.hovered : rest;
    const QColor pressed = colors.pressed.isValid() ? colors.pressed : hovered;
    return m_isBusy ? rest : DS::mixed(DS::mixed(rest, hovered, hover()), pressed, m_isOpen ? 1 : press());
}

int Button::symbolWidth() const
{
    return symbolSide(m_look.symbol.value_or(m_look.text).size);
}

int Button::leadingWidth() const
{
    return m_isBusy ? Spinner::mini : m_symbol.isEmpty() ? 0 : symbolWidth();
}

int Button::trailingWidth() const
{
    if (!m_keycap.isEmpty())
        return textWidth(m_keycap, keycapStyle()) + 2 * keycapPadding;
    return m_trailingSymbol.isEmpty() ? 0 : symbolWidth();
}

int Button::contentWidth() const
{
    int width = 0;
    for (const int part : {leadingWidth(), m_titleWidth, trailingWidth()})
        width += part + (width > 0 && part > 0 ? m_look.spacing : 0);
    return width;
}
