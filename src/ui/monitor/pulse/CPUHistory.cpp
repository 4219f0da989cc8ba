#include "ui/monitor/pulse/CPUHistory.h"

#include "base/Text.h"
#include "model/Formatters.h"
#include "ui/common/Tokens.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {

constexpr qreal tallestBar = 44;
constexpr qreal shortestBar = 2;
constexpr double amberShare = 0.8;

double drawnValue(const AppState::CPUSample &sample)
{
    return std::isfinite(sample.value) ? std::max(sample.value, 0.) : 0;
}

/// The locale's long formats without the weekday and the time zone. Its short time has no seconds.
QString readingTimeFormat(const QLocale &locale)
{
    static const QRegularExpression weekday(u",? ?dddd,? ?"_s);
    static const QRegularExpression zone(u" ?[(\\[]?\\bt+\\b[)\\]]?"_s);
    return locale.dateFormat().remove(weekday).replace(u"MMMM"_s, u"MMM"_s) + u", "_s
        + locale.timeFormat().remove(zone).trimmed();
}

} // namespace

QList<PulseBar> cpuHistoryBars(const QList<AppState::CPUSample> &samples)
{
    const QList<AppState::CPUSample> shown = samples.last(std::min<qsizetype>(samples.size(), cpuHistorySlots));
    // A quiet machine gets low bars.
    double scale = 1;
    for (const AppState::CPUSample &sample : shown)
        scale = std::max(scale, drawnValue(sample));

    const QLocale locale;
    const QString timeFormat = readingTimeFormat(locale);
    return mapped(shown, [&](const AppState::CPUSample &sample) {
        const bool isLatest = &sample == &shown.last();
        const double value = drawnValue(sample);
        const QColor earlier = value >= amberShare * scale ? DS::rAmber : DS::white(0.22);
        return PulseBar{
            .height = std::max(value * tallestBar / scale, shortestBar),
            .color = isLatest ? DS::rGreen : earlier,
            .detail = {.title = withDecimals(sample.value, 1) + (isLatest ? u"% CPU · latest"_s : u"% CPU"_s),
                       .summary = u"All projects · "_s + locale.toString(sample.at.toLocalTime(), timeFormat),
                       .footnote = u"Each bar is one reading. Green is the latest; amber is at least 80% of this "
                                   "chart's peak. 100% CPU means one fully used core."_s}};
    });
}

QString peakLine(const QList<AppState::CPUSample> &samples, const QDateTime &now)
{
    if (samples.isEmpty())
        return u"no samples yet"_s;
    const AppState::CPUSample &peak = *std::ranges::max_element(samples, {}, drawnValue);
    return dotted({u"peak "_s + formattedCPU(peak.value), formattedAgo(peak.at.secsTo(now) / 60)});
}
