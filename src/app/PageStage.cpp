#include "app/PageStage.h"

#include "base/Literals.h"
#include "ui/common/Animation.h"
#include "ui/common/Painting.h"
#include "ui/common/Tokens.h"

namespace {

/// A picture this many times smaller, drawn at full size, passes for a blur.
constexpr int blurReduction = 10;
/// The progress of one frame, so that the very first already shows the entering page.
constexpr qreal headStart = 0.2;

QImage pictureOf(QWidget *widget)
{
    const qreal ratio = widget->devicePixelRatioF();
    QImage picture(widget->size() * ratio, QImage::Format_RGB32);
    picture.setDevicePixelRatio(ratio);
    picture.fill(DS::canvas);
    widget->render(&picture, {}, {}, QWidget::DrawChildren);
    return picture;
}

/// Both pictures blurred and mixed in equal parts.
QImage hazeOf(const QImage &leaving, QImage entering)
{
    const QSizeF size = leaving.deviceIndependentSize();
    QPainter mixer(&entering);
    mixer.setOpacity(0.5);
    mixer.drawImage(0, 0, leaving);
    mixer.end();
    const QImage reduced =
        entering.scaled(size.toSize() / blurReduction, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Painter(&entering).drawImage(QRectF(QPointF(), size), reduced);
    return entering;
}

/// Lies over the entering page. At progress t the leaving page weighs (1 − t)², the haze 2t(1 − t) and the entering
/// page t², which is what blurring and fading each of them comes to.
class Crossing : public QWidget
{
public:
    Crossing(QImage leaving, QWidget *entering)
        : QWidget(entering->parentWidget()), m_leaving(std::move(leaving)), m_progress(this, 240ms, headStart)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(entering->geometry());
        show();
        m_progress.onChange = [this, entering](qreal progress) {
            // Made for the second frame, so that the first need not wait for it.
            if (m_haze.isNull() && m_wasPainted)
                m_haze = hazeOf(m_leaving, pictureOf(entering));
            if (progress >= 1)
                deleteLater();
        };
        m_progress.animateTo(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal rest = 1 - m_progress.value();
        QPainter painter(this);
        painter.setOpacity(2 * rest / (1 + rest));
        painter.drawImage(0, 0, m_haze);
        painter.setOpacity(rest * rest);
        painter.drawImage(0, 0, m_leaving);
        m_wasPainted = true;
    }

private:
    QImage m_leaving;
    QImage m_haze;
    Animated m_progress;
    bool m_wasPainted = false;
};

} // namespace

void PageStage::setPage(const std::function<QWidget *()> &make)
{
    QImage leaving = m_page && isVisible() ? pictureOf(this) : QImage();
    delete m_crossing;
    if (m_page) {
        // Left alone, Qt would hand the focus to whichever control comes next.
        if (m_page->isAncestorOf(window()->focusWidget()))
            setFocus();
        m_page->hide();
        m_page->deleteLater();
    }
    m_page = make();
    m_page->setParent(this);
    m_page->setGeometry(rect());
    m_page->show();
    if (!leaving.isNull())
        m_crossing = new Crossing(std::move(leaving), m_page);
}

void PageStage::resizeEvent(QResizeEvent *)
{
    delete m_crossing;
    if (m_page)
        m_page->setGeometry(rect());
}
