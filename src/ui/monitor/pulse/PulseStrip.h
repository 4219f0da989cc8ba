#pragma once

#include "ui/common/PageContext.h"
#include "ui/common/StoreView.h"

#include <QPointer>

class CPUCell;
class FinishedWorkCell;
class MemoryCell;
class PulseMetricHoverCard;
class RunningCell;

/// The summary card of the Running page. It follows the store and the project filter by itself.
class PulseStrip : public StoreView
{
    Q_OBJECT

public:
    explicit PulseStrip(const PageContext &context);
    ~PulseStrip() override;

protected:
    void rebuild() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void openCleanup();
    /// Shows the card of whatever lies under the pointer now.
    void updateHover();

    ProjectFilter &m_projectFilter;
    quint64 m_physicalMemory;
    RunningCell *m_running;
    CPUCell *m_cpu;
    MemoryCell *m_memory;
    FinishedWorkCell *m_finishedWork;
    /// In the window's coordinates, which scrolling leaves as they are.
    std::optional<QPointF> m_pointer;
    QPointer<PulseMetricHoverCard> m_card;
};
