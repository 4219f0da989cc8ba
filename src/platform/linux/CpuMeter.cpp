#include "platform/linux/CpuMeter.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "platform/linux/Proc.h"

#include <thread>
#include <utility>

namespace {

using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

/// The kernel counts in hundredths of a second, so a shorter window gives mostly rounding.
constexpr auto shortestWindow = 250ms;
/// An average over more than this is no longer the present.
constexpr auto longestWindow = 10s;

} // namespace

std::optional<CpuMeter::Reading> CpuMeter::Reading::take()
{
    const auto time = Clock::now();
    const auto secondsSinceBoot = Proc::secondsSinceBoot();
    auto stats = Proc::allStats();
    if (!secondsSinceBoot || !stats)
        return std::nullopt;
    return Reading{time, *secondsSinceBoot, std::move(*stats)};
}

double CpuMeter::Reading::cpuPercent(const ProcStat &process, const Reading &earlier) const
{
    if (process.state == 'T')
        return 0;
    const auto before = std::ranges::lower_bound(earlier.stats, process.pid, {}, &ProcStat::pid);
    if (before != earlier.stats.end() && before->pid == process.pid && before->startTicks == process.startTicks) {
        const quint64 ticks = process.cpuTicks - std::min(before->cpuTicks, process.cpuTicks);
        return 100 * Proc::seconds(ticks) / Seconds(time - earlier.time).count();
    }
    // It started within the window, so its whole life is the present.
    const double age = secondsSinceBoot - Proc::seconds(process.startTicks);
    return 100 * Proc::seconds(process.cpuTicks) / std::max(age, Seconds(shortestWindow).count());
}

bool CpuMeter::prepareBaseline()
{
    const auto age = [](const Reading &reading) { return Clock::now() - reading.time; };
    for (auto *const reading : {&m_baseline, &m_next}) {
        if (*reading && age(**reading) > longestWindow)
            reading->reset();
    }
    if (m_next && (!m_baseline || age(*m_next) >= shortestWindow))
        m_baseline = std::exchange(m_next, std::nullopt);
    if (!m_baseline)
        m_baseline = Reading::take();
    if (m_baseline)
        std::this_thread::sleep_until(m_baseline->time + shortestWindow);
    return m_baseline.has_value();
}

std::optional<QList<CpuMeter::Measured>> CpuMeter::measure()
{
    const std::scoped_lock lock(m_mutex);
    const auto present = prepareBaseline() ? Reading::take() : std::nullopt;
    if (!present)
        return std::nullopt;
    if (!m_next)
        m_next = present;
    return mapped(present->stats,
                  [&](const ProcStat &stat) { return Measured{stat, present->cpuPercent(stat, *m_baseline)}; });
}
