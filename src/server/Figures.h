#pragma once

#include <QDateTime>

// The forms in which the tools write numbers.

namespace MCPServer {

/// To one decimal, or 0 for what is no number.
double rounded(double value);

/// Whole units of 2^20 bytes, rounded.
qint64 megabytes(quint64 bytes);
/// Units of 10^9 bytes, to one decimal.
double gigabytes(quint64 bytes);

/// Cut off, and never negative.
qint64 minutesSince(const QDateTime &time, const QDateTime &now);
qint64 daysSince(const QDateTime &time, const QDateTime &now);

} // namespace MCPServer
