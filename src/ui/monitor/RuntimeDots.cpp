#include "ui/monitor/RuntimeDots.h"

#include "base/Literals.h"
#include "model/WorkspaceRow.h"
#include "ui/common/Painting.h"
#include "ui/common/Tokens.h"
#include "ui/common/Underlay.h"

#include <cmath>

namespace {

constexpr int pulsingSide = 8;
constexpr int pulsingGlow = 5;

} // namespace

DotStyle RuntimeStatusDot::styleOf(const WorkspaceRow &row)
{
    const bool rests = row.isFinishedButRunning() || row.runtime.isPausedOnly();
    const QColor calm = rests ? DS::white(0.35) : DS::rGreen;
    return {.fill = row.exceedsThresholds() ? DS::rRed : calm, .glows = !rests};
}

// The dot is painted with its glow, which takes no room.
PulsingDot::PulsingDot(int frameSize)
    : m_pulse(new Underlay(this, pulsingGlow + 1, std::bind_front(&PulsingDot::paintDot, this)), 1600ms)
{
    setFixedSize(frameSize, frameSize);
}

void PulsingDot::paintDot(QPainter &painter, const QRectF &frame)
{
    const QRectF dot = centeredSquare(frame, pulsingSide);
    painter.setOpacity(std::lerp(1., 0.45, m_pulse.swing()));
    drawShadow(painter, dot, capsule, DS::faded(DS::rAmber, 0.8), pulsingGlow);
    fillRounded(painter, dot, capsule, DS::rAmber);
}
