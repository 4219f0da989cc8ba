#include "server/Probe.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "cleanup/TrashVerdict.h"
#include "disk/insight/DiskInsightScanner.h"
#include "disk/insight/ReportFile.h"
#include "runtime/LeftoverScanner.h"
#include "scan/SnapshotScanner.h"
#include "scan/UsageSample.h"

namespace MCPServer {

namespace {

AppSettings savedSettings(const Places &places)
{
    const auto decoded =
        AppSettings::decode(readFile(places.support + u'/' + AppSettings::fileName.toString()).value_or(""));
    return decoded ? decoded->settings : AppSettings::fallback(places.home);
}

/// A fetch changes the repository, and an agent's question must change nothing.
SnapshotScanResult scanWithoutFetching(const Host &host)
{
    AppSettings settings = savedSettings(host.places);
    settings.fetchesRemotesForMergeDetection = false;
    return SnapshotScanner(host).scanResult(settings);
}

/// A report from a clock that ran ahead is of no known age.
bool isFresh(const DiskInsightReport &report, std::chrono::seconds maxAge)
{
    const std::chrono::milliseconds age(report.scannedAt.msecsTo(QDateTime::currentDateTimeUtc()));
    return age >= 0ms && age < maxAge;
}

Probe::DiskInsight savedOrNewInsight(const Host &host, std::optional<std::chrono::seconds> maxAge)
{
    const auto saved = maxAge ? loadReport(host.places.support) : std::nullopt;
    if (saved && isFresh(*saved, *maxAge))
        return {.report = *saved, .fromCache = true};

    const AppSettings settings = savedSettings(host.places);
    const SnapshotScanResult snapshot = scanWithoutFetching(host);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const DiskInsightScanner::Request request{
        .projects = snapshot.projects,
        .allowNetwork = settings.fetchesRemotesForMergeDetection,
        .now = now,
        .trashRefusal = trashRefusals(host, workspaceRows(snapshot, settings, now)),
    };
    const DiskInsightReport report = DiskInsightScanner::scan(host, request);
    saveReport(report, host.places.support);
    return {.report = report};
}

} // namespace

Probe Probe::live(const Host &host)
{
    return {
        .scan = [host] { return scanWithoutFetching(host); },
        .relationships = [host] { return processRelationships(host); },
        .usage = [host] { return host.processes->usage().value_or(QHash<int, ProcessUsage>()); },
        .workingDirectory =
            [host](int pid) { return normalizedPath(host.processes->workingDirectories({pid}).value(pid)); },
        .arguments = [host](const QList<int> &pids) { return host.processes->processArguments(pids); },
        .machineLoad = [host] { return systemPressureSample(host); },
        .diskInsight = [host](std::optional<std::chrono::seconds> maxAge) { return savedOrNewInsight(host, maxAge); },
        .leftovers = [host] { return LeftoverScanner::scan(host, QDateTime::currentDateTimeUtc()); },
    };
}

} // namespace MCPServer
