#include "ui/monitor/pulse/PulseMetricHoverCard.h"

#include "ui/common/Label.h"
#include "ui/common/Underlay.h"
#include "ui/common/Unspoken.h"
#include "ui/monitor/pulse/PulseMetricHover.h"

#include <algorithm>

namespace {

constexpr int cornerRadius = 9;
constexpr int widestCard = 340;
constexpr int distance = 8;

} // namespace

PulseMetricHoverCard::PulseMetricHoverCard(QWidget *window)
    : Surface({.fill = DS::srgb(0.19, 0.19, 0.21), .radius = cornerRadius, .stroke = DS::white(0.16)}),
      m_title(new Label(Font::semibold(12, DS::textPrimary), Label::wrapping)),
      m_summary(new Label(Font::regular(11.5, DS::textPrimary).tabular(), Label::wrapping)),
      m_footnote(new Label(Font::regular(10.5, DS::white(0.65)), Label::wrapping))
{
    setParent(window);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // It repeats what the hovered figure already says.
    hideFromAccessibility(this);
    vStack(7, {m_title, m_summary, m_footnote}).padded(12).into(this);
    addShadow(this, cornerRadius, 0.35, 10, 4);
}

void PulseMetricHoverCard::present(const PulseMetricHover &detail, const QRect &element, const QRect &strip)
{
    m_title->setText(detail.title);
    m_summary->setText(detail.summary);
    m_footnote->setText(detail.footnote);

    const int cardWidth = std::clamp(strip.width() - 2 * distance, 0, widestCard);
    const int furthest = std::max(distance, strip.width() - cardWidth - distance);
    const int left = std::clamp(element.center().x() - strip.left() - cardWidth / 2, distance, furthest);
    setGeometry(strip.left() + left, element.bottom() + 1 + distance, cardWidth, settledHeight(this, cardWidth));
    raise();
    show();
}
