#include "store/Nudges.h"

namespace {

constexpr int hotScansBeforeNotice = 2;
constexpr auto staleTimeBeforeNotice = 1h;
constexpr auto timeBetweenStaleNotices = 24h;

} // namespace

void HighCPUWatch::observe(const QList<ProcessListener> &listeners, double threshold)
{
    QMap<int, Streak> streaks;
    for (const ProcessListener &listener : listeners) {
        if (listener.cpuPercent < threshold)
            continue;
        Streak earlier = m_streaks.value(listener.pid);
        if (earlier.process.startTime != listener.startTime)
            earlier = {};
        streaks.insert(listener.pid, {.process = listener, .scans = earlier.scans + 1, .wasTaken = earlier.wasTaken});
    }
    m_streaks = streaks;
}

QList<ProcessListener> HighCPUWatch::takeDue()
{
    QList<ProcessListener> due;
    for (Streak &streak : m_streaks) {
        if (streak.scans >= hotScansBeforeNotice && !std::exchange(streak.wasTaken, true))
            due << streak.process;
    }
    return due;
}

void StaleRuntimeWatch::observe(const QList<WorkspaceRow> &rows, const QDateTime &now)
{
    m_stale = filtered(rows, &WorkspaceRow::isFinishedButRunning);
    QHash<QString, QDateTime> firstSeenAt;
    for (const WorkspaceRow &row : std::as_const(m_stale))
        firstSeenAt.insert(row.id(), m_firstSeenAt.value(row.id(), now));
    m_firstSeenAt = firstSeenAt;
}

QList<WorkspaceRow> StaleRuntimeWatch::takeDue(const QDateTime &now)
{
    m_takenAt.removeIf([&](const auto &taken) { return now - taken.value() >= timeBetweenStaleNotices; });
    const QList<WorkspaceRow> due = filtered(m_stale, [&](const WorkspaceRow &row) {
        return now - m_firstSeenAt.value(row.id()) >= staleTimeBeforeNotice && !m_takenAt.contains(row.id());
    });
    for (const WorkspaceRow &row : due)
        m_takenAt.insert(row.id(), now);
    return due;
}
