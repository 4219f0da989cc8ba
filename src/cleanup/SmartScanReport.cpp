#include "cleanup/SmartScanReport.h"

#include <algorithm>

namespace {

/// The words in which the executor, the disk preflight and the end of a leftover say that their target changed.
constexpr QStringView wordsOfChange[]{
    u"no longer", u"since the scan", u"since you looked", u"since review",           u"after review",
    u"now uses",  u"now owns",       u"now contains",     u"changed or disappeared", u"changed identity",
};

bool tellsOfChange(const QString &reason)
{
    return std::ranges::any_of(wordsOfChange, [&](QStringView words) { return reason.contains(words); });
}

} // namespace

SmartScanReport SmartScanReport::of(const MassCleanupRun &run, const QDateTime &finishedAt)
{
    SmartScanReport report{.finishedAt = finishedAt};
    for (const MassActionItem &item : run.items) {
        const MassActionStatus status = run.statuses.value(item.id);
        if (status.isDone()) {
            report.freedBytes += item.bytes;
            ++report.done[categoryOf(item.kind)];
        }
        if (!status.volumeTrash.isEmpty() && !report.volumeTrashes.contains(status.volumeTrash))
            report.volumeTrashes << status.volumeTrash;
        if (status.leftAlone())
            report.skipped.append({item.id, item.title, status.text, tellsOfChange(status.text)});
        else if (status.isFailure())
            report.partlyDone.append({item.id, item.title, status.text});
    }
    return report;
}
