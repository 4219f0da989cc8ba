#pragma once

#include "platform/linux/ProcText.h"

#include <chrono>
#include <mutex>

/// Measures present CPU as the difference of two readings of /proc. A caller who comes back every few seconds pays
/// for one reading; one who has no recent reading to compare with waits for a second. Any thread may ask.
class CpuMeter
{
public:
    struct Measured {
        ProcStat stat;
        double cpuPercent = 0;
    };

    std::optional<QList<Measured>> measure();

private:
    struct Reading {
        std::chrono::steady_clock::time_point time;
        double secondsSinceBoot = 0;
        /// By pid.
        QList<ProcStat> stats;

        static std::optional<Reading> take();
        double cpuPercent(const ProcStat &process, const Reading &earlier) const;
    };

    bool prepareBaseline();

    std::mutex m_mutex;
    std::optional<Reading> m_baseline;
    /// Becomes the baseline once it is old enough.
    std::optional<Reading> m_next;
};
