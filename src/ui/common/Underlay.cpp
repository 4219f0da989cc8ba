#include "ui/common/Underlay.h"

#include "ui/common/Painting.h"
#include "ui/common/Tokens.h"

#include <QEvent>
#include <QtMath>

#include <qdrawutil.h>

namespace {

QPixmap shadowPicture(QSize size, qreal ratio, qreal cornerRadius, const QColor &color, int reach)
{
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    Painter painter(&picture);
    drawShadow(painter, QRect({}, size).adjusted(reach, reach, -reach, -reach), cornerRadius, color, reach);
    return picture;
}

} // namespace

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
    const int inset = blur / 3;
    const int reach = blur + inset;
    // A shadow is many layers deep, and is painted again for every change in its card. So a small one is drawn once
    // and stretched.
    return new Underlay(card, blur + drop, [=, picture = QPixmap()](QPainter &painter, const QRectF &rect) mutable {
        const QRect shadow = rect.toRect().adjusted(-blur, -blur, blur, blur).translated(0, drop);
        const int side = 2 * (reach + qCeil(cornerRadius)) + 1;
        const QSize size = shadow.size().boundedTo({side, side});
        const qreal ratio = painter.device()->devicePixelRatioF();
        if (picture.size() != size * ratio)
            picture = shadowPicture(size, ratio, cornerRadius, DS::black(opacity), reach);
        const QSize corner((size.width() - 1) / 2, (size.height() - 1) / 2);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
        const QMargins corners(corner.width(), corner.height(), corner.width(), corner.height());
        qDrawBorderPixmap(&painter, shadow, corners, picture, picture.rect(), corners * ratio);
    });
}
