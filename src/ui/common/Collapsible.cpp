#include "ui/common/Collapsible.h"

#include "base/Literals.h"

#include <QEvent>

namespace {

constexpr int tallestFaded = 2400;

} // namespace

Collapsible::Collapsible(const StackItem &content) : m_content(content.widget()), m_openness(this, 240ms)
{
    m_content->setParent(this);
    hide();
    m_openness.onChange = [this](qreal openness) {
        // Fading paints all of the content into a buffer, which a list of thousands of rows would not fit in.
        setOpacity(m_content, m_content->height() <= tallestFaded ? openness : 1);
        if (openness <= 0 && !isExpanded())
            hide();
        updateGeometry();
    };
}

void Collapsible::setExpanded(bool isExpanded)
{
    if (isExpanded)
        show();
    m_openness.animateTo(isExpanded ? 1 : 0);
}

QSize Collapsible::sizeHint() const
{
    const QSize full = m_content->sizeHint();
    return {full.width(), qRound(full.height() * m_openness.value())};
}

int Collapsible::heightForWidth(int width) const
{
    return qRound(settledHeight(m_content, width) * m_openness.value());
}

bool Collapsible::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize || event->type() == QEvent::Show)
        m_content->resize(width(), settledHeight(m_content, width()));
    return QWidget::event(event);
}
