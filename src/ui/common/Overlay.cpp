#include "ui/common/Overlay.h"

#include "base/Literals.h"
#include "ui/common/FadingPicture.h"
#include "ui/common/Surface.h"
#include "ui/common/ToastCard.h"
#include "ui/common/Underlay.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QShortcut>

#include <algorithm>

namespace {

constexpr int windowMargin = 16;
constexpr auto fadeTime = 150ms;

/// The keypad's Enter counts as Return.
QKeySequence keyOf(const QKeyEvent &event)
{
    const auto key = event.key() == Qt::Key_Enter ? Qt::Key_Return : Qt::Key(event.key());
    return QKeyCombination(event.modifiers() & ~Qt::KeypadModifier, key);
}

} // namespace

Overlay::Overlay(const OverlayOptions &options) : m_options(options)
{
    setFocusPolicy(Qt::ClickFocus);
    setAttribute(Qt::WA_NoMousePropagation);
}

void Overlay::setContent(const StackItem &content)
{
    m_card = new Surface({.fill = m_options.fill,
                          .radius = m_options.radius,
                          .stroke = m_options.stroke,
                          .wash = m_options.wash,
                          .topHighlight = m_options.topHighlight},
                         content);
    m_card->setParent(this);
    addShadow(m_card, m_options.radius, m_options.shadow.opacity, m_options.shadow.blur, m_options.shadow.drop);
}

void Overlay::present(QWidget *within)
{
    QWidget *host = within->window();
    m_formerFocus = host->focusWidget();
    setParent(host);
    host->installEventFilter(this);
    setGeometry(host->rect());
    placeCard();
    if (m_options.fades)
        fadeIn(this, fadeTime);
    show();
    for (ToastCard *toast : host->findChildren<ToastCard *>(Qt::FindDirectChildrenOnly))
        toast->raise();

    setFocus();
    focusNextPrevChild(true);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *former, QWidget *now) {
        if (now && now->window() == window() && !isAncestorOf(now) && isTopmost())
            (isAncestorOf(former) && former->isVisible() && former->isEnabled() ? former : this)->setFocus();
    });
}

void Overlay::dismiss()
{
    disconnect(qApp, nullptr, this, nullptr);
    if (m_options.fades && isVisible())
        FadingPicture::beneath(this, fadeTime);
    const bool hadFocus = isAncestorOf(window()->focusWidget());
    // Left alone, Qt would hand the focus to whichever control comes next.
    if (hadFocus)
        window()->focusWidget()->clearFocus();
    hide();
    deleteLater();
    if (hadFocus)
        (m_formerFocus && m_formerFocus->isVisible() ? m_formerFocus.data() : window())->setFocus();
}

void Overlay::cancel()
{
    if (const Action onCancel = m_onCancel)
        onCancel();
    else
        dismiss();
}

bool Overlay::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        event->setAccepted(!isApplicationShortcut(keyOf(*static_cast<QKeyEvent *>(event))));
        return true;
    case QEvent::MouseButtonPress:
        if (m_options.cancelsOnBackdropClick && !m_card->geometry().contains(static_cast<QMouseEvent *>(event)->pos()))
            cancel();
        return true;
    case QEvent::MouseButtonDblClick:
    case QEvent::ContextMenu:
    case QEvent::KeyRelease:
        return true;
    case QEvent::LayoutRequest:
    case QEvent::Resize:
    case QEvent::Show:
        placeCard();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool Overlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return false;
}

bool Overlay::focusNextPrevChild(bool isNext)
{
    const auto step = [isNext](QWidget *from) {
        return isNext ? from->nextInFocusChain() : from->previousInFocusChain();
    };
    QWidget *start = isAncestorOf(window()->focusWidget()) ? window()->focusWidget() : this;
    for (QWidget *widget = step(start); widget != start; widget = step(widget)) {
        if (isAncestorOf(widget) && widget->focusPolicy() & Qt::TabFocus && !widget->focusProxy()
            && widget->isVisibleTo(this) && widget->isEnabled()) {
            widget->setFocus(isNext ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    if (!start->isEnabled() || !start->isVisibleTo(this))
        setFocus();
    return true;
}

void Overlay::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), m_options.backdrop);
}

void Overlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_options.cancelsOnEscape)
        return cancel();
    const auto found = std::ranges::find(m_shortcuts, keyOf(*event), &std::pair<QKeySequence, Action>::first);
    if (found != m_shortcuts.end())
        Action(found->second)();
}

void Overlay::placeCard()
{
    const int cardWidth = std::min(m_options.width, width() - 2 * windowMargin);
    const int cardHeight = std::min(settledHeight(m_card, cardWidth), height() - 2 * windowMargin);
    const int spare = height() - cardHeight;
    m_card->setGeometry((width() - cardWidth) / 2, std::min(m_options.top.value_or(spare / 2), spare - windowMargin),
                        cardWidth, cardHeight);
}

bool Overlay::isTopmost() const
{
    QList<Overlay *> overlays = window()->findChildren<Overlay *>(Qt::FindDirectChildrenOnly);
    overlays.removeIf([](const Overlay *overlay) { return overlay->isHidden(); });
    return !overlays.isEmpty() && overlays.last() == this;
}

bool Overlay::isApplicationShortcut(const QKeySequence &key) const
{
    const auto isShortcut = [&](const QShortcut *shortcut) {
        return shortcut->context() == Qt::ApplicationShortcut && shortcut->keys().contains(key);
    };
    const auto isAction = [&](const QAction *action) {
        return action->shortcutContext() == Qt::ApplicationShortcut && action->shortcuts().contains(key);
    };
    return std::ranges::any_of(window()->findChildren<QShortcut *>(), isShortcut)
        || std::ranges::any_of(window()->actions() + window()->findChildren<QAction *>(), isAction);
}
