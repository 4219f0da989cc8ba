#include "ui/monitor/pulse/PulseStrip.h"

#include "platform/Desktop.h"
#include "platform/PhysicalMemory.h"
#include "store/AppState.h"
#include "ui/monitor/pulse/PulseCells.h"
#include "ui/monitor/pulse/PulseGrid.h"
#include "ui/monitor/pulse/PulseMetricHoverCard.h"

#include <QHoverEvent>

PulseStrip::PulseStrip(const PageContext &context)
    : StoreView(context.state),
      m_projectFilter(context.projectFilter),
      m_physicalMemory(physicalMemory()),
      m_running(new RunningCell),
      m_cpu(new CPUCell),
      m_memory(new MemoryCell),
      m_finishedWork(new FinishedWorkCell([this] { openCleanup(); },
                                          [this](const QString &command) { state().desktop().copyText(command); }))
{
    setAttribute(Qt::WA_Hover);
    vStack(0, {new PulseGrid({m_running, m_cpu, m_memory, m_finishedWork})}).into(this);
    connect(&m_projectFilter, &ProjectFilter::changed, this, &StoreView::refreshView);
}

PulseStrip::~PulseStrip()
{
    delete m_card;
}

void PulseStrip::rebuild()
{
    const PulseModel model = pulseModel(state(), m_projectFilter.name(), m_physicalMemory);
    m_running->display(model.running);
    m_cpu->display(model.cpu);
    m_memory->display(model.memory);
    m_finishedWork->display(model.finishedWork);
    if (!m_pointer)
        return;
    settleLayout(this);
    updateHover();
}

bool PulseStrip::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::HoverEnter:
        // Scrolling moves the strip away under a resting pointer, and only what holds the strip is told.
        for (QWidget *outer = this; !outer->isWindow(); outer = outer->parentWidget())
            outer->installEventFilter(this);
        [[fallthrough]];
    case QEvent::HoverMove:
        m_pointer = mapTo(window(), static_cast<QHoverEvent *>(event)->position());
        updateHover();
        break;
    case QEvent::HoverLeave:
    case QEvent::Hide:
        m_pointer.reset();
        [[fallthrough]];
    case QEvent::Resize:
        updateHover();
        break;
    default:
        break;
    }
    return StoreView::event(event);
}

bool PulseStrip::eventFilter(QObject *, QEvent *event)
{
    if (event->type() == QEvent::Move && m_pointer)
        updateHover();
    return false;
}

void PulseStrip::openCleanup()
{
    state().showSmartScanResults();
    state().pendingDashboardFilter.set(AppSection::smartScan);
}

void PulseStrip::updateHover()
{
    std::optional<PulseChart::Hit> hovered;
    for (PulseCell *cell : std::initializer_list<PulseCell *>{m_running, m_cpu, m_memory}) {
        const QPoint corner = cell->mapTo(window(), QPoint());
        if (const auto hit = cell->pointAt(m_pointer ? std::optional(*m_pointer - corner) : std::nullopt))
            hovered = {hit->detail, hit->frame.translated(corner)};
    }
    if (hovered && !m_card)
        m_card = new PulseMetricHoverCard(window());
    if (hovered)
        m_card->present(hovered->detail, hovered->frame, {mapTo(window(), QPoint()), size()});
    else if (m_card)
        m_card->hide();
}
