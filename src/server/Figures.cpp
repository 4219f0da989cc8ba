#include "server/Figures.h"

#include "base/Literals.h"
#include "base/Text.h"

#include <algorithm>
#include <cmath>

namespace MCPServer {

double rounded(double value)
{
    return std::isfinite(value) ? withDecimals(value, 1).toDouble() : 0;
}

qint64 megabytes(quint64 bytes)
{
    return std::llround(double(bytes) / (1 << 20));
}

double gigabytes(quint64 bytes)
{
    return rounded(double(bytes) / 1e9);
}

qint64 minutesSince(const QDateTime &time, const QDateTime &now)
{
    return std::max<qint64>(std::chrono::milliseconds(time.msecsTo(now)) / 1min, 0);
}

qint64 daysSince(const QDateTime &time, const QDateTime &now)
{
    return std::chrono::minutes(minutesSince(time, now)) / 24h;
}

} // namespace MCPServer
