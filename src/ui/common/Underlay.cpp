#include "ui/common/Underlay.h"

#include "ui/common/Painting.h"
#include "ui/common/Tokens.h"

#include <QEvent>

Underlay::Underlay(QWidget *followed, int reach, Paint paint)
    : QWidget(followed), m_followed(followed), m_reach(reach, reach, reach, reach), m_paint(std::move(paint))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    followed->installEventFilter(this);
    connect(followed, &QObject::destroyed, this, [this] {
        hide();
        deleteLater();
    });
}

bool Underlay::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        follow();
        break;
    case QEvent::ParentChange:
        // Its former neighbours may be deleted without it.
        setParent(m_followed);
        [[fallthrough]];
    case QEvent::HideToParent:
        hide();
        break;
    default:
        break;
    }
    return false;
}

void Underlay::paintEvent(QPaintEvent *)
{
    Painter painter(this);
    m_paint(painter, rect().marginsRemoved(m_reach));
}

void Underlay::follow()
{
    if (!m_followed->isVisible() || m_followed->isWindow())
        return;
    if (parentWidget() != m_followed->parentWidget())
        setParent(m_followed->parentWidget());
    setGeometry(m_followed->geometry().marginsAdded(m_reach));
    stackUnder(m_followed);
    show();
}

Underlay *addShadow(QWidget *card, qreal cornerRadius, qreal opacity, int blur, int drop)
{
    return new Underlay(card, blur + drop, [=](QPainter &painter, const QRectF &rect) {
        const qreal inset = blur / 3.;
        drawShadow(painter, rect.adjusted(inset, inset, -inset, -inset).translated(0, drop), cornerRadius,
                   DS::black(opacity), blur + inset);
    });
}
