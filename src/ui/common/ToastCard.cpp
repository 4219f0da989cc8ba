#include "ui/common/ToastCard.h"

#include "ui/common/Buttons.h"
#include "ui/common/Icon.h"
#include "ui/common/Label.h"
#include "ui/common/Underlay.h"

#include <QEvent>

#include <algorithm>

namespace {

constexpr int cardWidth = 440;
constexpr int cornerRadius = 12;
constexpr int bottomMargin = 18;

std::pair<QString, QColor> glyphOf(ActionMessage::Kind kind)
{
    switch (kind) {
    case ActionMessage::Kind::success:
        return {u"checkmark.circle.fill"_s, DS::greenDeep};
    case ActionMessage::Kind::failure:
        return {u"exclamationmark.triangle.fill"_s, DS::redDeep};
    case ActionMessage::Kind::info:
        break;
    }
    return {u"info.circle.fill"_s, DS::blueDeep};
}

} // namespace

ToastCard::ToastCard(QWidget *window, std::function<void(const QUuid &)> dismiss, std::chrono::milliseconds displayTime)
    : Surface({.fill = DS::floating, .radius = cornerRadius, .stroke = DS::white(0.14)}),
      m_glyph(new Icon({}, Font::semibold(15))),
      m_title(new Label(Font::semibold(12.5), Label::wrapping)),
      m_detail(new Label(Font::regular(11.5, DS::inkSecondary), Label::wrapping)),
      m_shadow(addShadow(this, cornerRadius, 0.45, 22, 10)),
      m_presence(this, 300ms)
{
    const Action dismissShown = [this, dismiss = std::move(dismiss)] { dismiss(m_messageID); };
    Button *close = symbolButton(u"xmark"_s, Font::bold(9, DS::grayFaint), u"Dismiss"_s, dismissShown);
    close->setFixedSize(18, 18);
    hStack(10, {m_glyph, stretched(vStack(3, {m_title, m_detail}).padded(0, 1, 0, 0)), close})
        .aligned(Qt::AlignTop)
        .padded(14, 14, 10, 14)
        .into(this);
    setParent(window);
    setAttribute(Qt::WA_NoMousePropagation);
    hide();
    window->installEventFilter(this);

    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(displayTime);
    m_timer.callOnTimeout(this, dismissShown);
    m_presence.onChange = [this](qreal presence) {
        setOpacity(this, presence);
        setOpacity(m_shadow, presence);
        setVisible(presence > 0 || m_presence.target() > 0);
        place();
    };
}

void ToastCard::setMessage(const std::optional<ActionMessage> &message)
{
    const QUuid id = message ? message->id : QUuid();
    if (id == m_messageID)
        return;
    m_messageID = id;
    if (!message) {
        m_timer.stop();
        return m_presence.animateTo(0);
    }
    const auto [symbol, color] = glyphOf(message->kind);
    m_glyph->setSymbol(symbol);
    m_glyph->setColor(color);
    m_title->setText(message->title);
    m_detail->setText(message->detail);
    if (message->stay == ActionMessage::Stay::briefly)
        m_timer.start();
    else
        m_timer.stop();
    show();
    m_presence.animateTo(1);
    m_presence.onChange(m_presence.value());
    raise();
}

bool ToastCard::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Resize && !isHidden())
        place();
    return false;
}

void ToastCard::place()
{
    const QSize room = parentWidget()->size();
    const int width = std::min(cardWidth, room.width() - 2 * bottomMargin);
    const int height = std::min(settledHeight(this, width), room.height() - 2 * bottomMargin);
    setGeometry((room.width() - width) / 2, room.height() - qRound((height + bottomMargin) * m_presence.value()), width,
                height);
}
