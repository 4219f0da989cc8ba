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

/// The leaving page is blurring away from the first frame on, so half its sharpness goes unseen, and drawing it
/// takes about as long as building the next page.
constexpr qreal leavingSharpness = 0.5;
/// The haze is made from a picture ten times smaller anyway.
constexpr qreal hazeSharpness = 0.25;

/// `sharpness` scales the picture's pixels: below 1 it is quicker to draw and looks softer.
QImage pictureOf(QWidget *widget, qreal sharpness)
{
    // Qt renders a widget into a picture of fewer pixels than the widget only through a scaled painter.
    const qreal scale = widget->devicePixelRatioF() * sharpness;
    QImage picture((QSizeF(widget->size()) * scale).toSize(), QImage::Format_RGB32);
    picture.fill(DS::canvas);
    QPainter painter(&picture);
    painter.scale(scale, scale);
    widget->render(&painter, {}, {}, QWidget::DrawChildren);
    return picture;
}

/// Both pictures blurred and mixed in equal parts, for a widget of this size.
QImage hazeOf(const QImage &leaving, QImage entering, QSize size)
{
    const QRectF whole(QPointF(), entering.size());
    Painter mixer(&entering);
    mixer.setOpacity(0.5);
    mixer.drawImage(whole, leaving);
    mixer.end();
    const QImage reduced = entering.scaled(size / blurReduction, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    Painter(&entering).drawImage(whole, reduced);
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
                m_haze = hazeOf(m_leaving, pictureOf(entering, hazeSharpness), size());
            if (progress >= 1)
                deleteLater();
        };
        m_progress.animateTo(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const qreal rest = 1 - m_progress.value();
        Painter painter(this);
        painter.setOpacity(2 * rest / (1 + rest));
        // The pictures have fewer pixels than the widget, and are stretched over it.
        painter.drawImage(QRectF(rect()), m_haze);
        painter.setOpacity(rest * rest);
        painter.drawImage(QRectF(rect()), m_leaving);
        m_wasPainted = true;
    }

private:
    QImage m_leaving;
    QImage m_haze;
    Animated m_progress;
    bool m_wasPainted = false;
};

} // namespace

void PageStage::showPage(AppSection section, const std::function<QWidget *()> &make)
{
    QWidget *&entering = m_pages[section];
    if (entering && entering == m_page)
        return;
    QImage leaving = m_page && isVisible() ? pictureOf(this, leavingSharpness) : QImage();
    delete m_crossing;
    if (m_page) {
        // Left alone, Qt would hand the focus to whichever control comes next.
        if (m_page->isAncestorOf(window()->focusWidget()))
            setFocus();
        m_page->hide();
    }
    if (!entering) {
        entering = make();
        entering->setParent(this);
    }
    m_page = entering;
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
