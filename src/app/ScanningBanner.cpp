#include "app/ScanningBanner.h"

#include "base/Literals.h"
#include "ui/common/Label.h"
#include "ui/common/Spinner.h"
#include "ui/common/Underlay.h"

#include <QEvent>

namespace {

constexpr int bannerHeight = 30;
constexpr int margin = 16;

} // namespace

ScanningBanner::ScanningBanner(QWidget *parent)
    : Surface({.fill = DS::srgb(0.12, 0.12, 0.13), .radius = capsule, .stroke = DS::lineStrong}),
      m_text(new Label(Font::medium(11.5, DS::inkSecondary), Label::rigid)),
      m_shadow(addShadow(this, bannerHeight / 2., 0.4, 14, 6)),
      m_presence(parent, 200ms, 0, QEasingCurve::InOutQuad)
{
    hStack(8, {new Spinner, m_text}).padded(12, 0).into(this);
    setParent(parent);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    hide();
    parent->installEventFilter(this);
    m_presence.onChange = [this](qreal presence) {
        setOpacity(this, presence);
        setOpacity(m_shadow, presence);
        place();
        setVisible(presence > 0);
    };
}

void ScanningBanner::setNotice(const std::optional<QString> &notice)
{
    if (notice && *notice != m_text->text()) {
        m_text->setText(*notice);
        place();
    }
    m_presence.animateTo(notice ? 1 : 0);
}

bool ScanningBanner::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Resize)
        place();
    return false;
}

void ScanningBanner::place()
{
    layout()->invalidate();
    const int width = sizeHint().width();
    const QSize room = parentWidget()->size();
    setGeometry(room.width() - margin - width, room.height() - qRound((bannerHeight + margin) * m_presence.value()),
                width, bannerHeight);
}
