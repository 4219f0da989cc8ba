#pragma once

#include "store/AppState.h"
#include "ui/monitor/pulse/PulseMetricHover.h"

inline constexpr int cpuHistorySlots = 24;

/// A bar for each of the latest readings, oldest first.
QList<PulseBar> cpuHistoryBars(const QList<AppState::CPUSample> &samples);

/// "peak 143% · 12m ago".
QString peakLine(const QList<AppState::CPUSample> &samples, const QDateTime &now);
