#include "server/Probe.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "cleanup/TrashVerdict.h"
#include "disk/insight/DiskInsightScanner.h"
#include "disk/insight/PresentFacts.h"
#include "disk/insight/ReportFile.h"
#include "platform/Places.h"
#include "runtime/LeftoverScanner.h"
#include "scan/ProcessFootprint.h"
#include "scan/SnapshotScanner.h"
#include "scan/UsageSample.h"

namespace MCPServer {

namespace {

/// The saved settings, and when the file is there but could not be read whole, or there is no folder for it, the
/// sentence that says so.
struct SavedSettings {
    AppSettings settings;
    std::optional<QString> problem;
};

SavedSettings savedSettings(const Places &places)
{
    if (places.support.isEmpty()) {
        return {AppSettings::fallback(places.home),
                withoutHomeFolder.toString() + u": no saved settings were read, and nothing is saved."_s};
    }
    const QString path = places.support + u'/' + AppSettings::fileName.toString();
    if (!entryExists(path))
        return {AppSettings::fallback(places.home)};
    const auto contents = readFile(path, AppSettings::largestFile);
    const auto decoded = contents ? AppSettings::decode(*contents) : std::nullopt;
    if (decoded && decoded->isIntact)
        return {decoded->settings};
    return {decoded ? decoded->settings : AppSettings::fallback(places.home),
            AppSettings::unreadableTitle.toString() + u". "_s + AppSettings::unreadableDetail(path)};
}

/// What the scan could not see into. It blocks nothing, for an agent for keys hides its folders on every machine, but
/// an answer that rests on it says so.
QList<ScanIssue> unseen(const SnapshotScanResult &snapshot)
{
    QList<ScanIssue> issues;
    if (const int count = snapshot.folderUsers ? snapshot.folderUsers->unreadableCount : 0; count > 0) {
        issues.append({.source = ScanSource::processes,
                       .message = u"The working folders of %1 could not be read, as they are another user's or kept "
                                  "from being read, so any of them may work in a worktree that shows none."_s.arg(
                                      counted(count, u"process"_s, u"processes"_s)),
                       .blocksCleanup = false});
    }
    for (const ProjectSnapshot &project : snapshot.projects) {
        if (project.timedOutGitRuns == 0)
            continue;
        issues.append(
            {.source = ScanSource::git,
             .message = u"In %1, Git did not finish in time (%2), so some of its facts are unknown and "
                        "none of them counts as clean."_s.arg(project.name, counted(project.timedOutGitRuns, u"run"_s)),
             .blocksCleanup = false});
    }
    return issues;
}

/// A fetch changes the repository, and an agent's question must change nothing.
SnapshotScanResult scanWithoutFetching(const Host &host, const SavedSettings &saved)
{
    AppSettings settings = saved.settings;
    settings.fetchesRemotesForMergeDetection = false;
    SnapshotScanResult found = SnapshotScanner(host).scanResult(settings);
    found.issues << unseen(found);
    if (saved.problem)
        found.issues.prepend({.source = ScanSource::settings, .message = *saved.problem});
    return found;
}

/// The notes of a report that rests on the snapshot too.
QStringList notesOf(const SnapshotScanResult &snapshot)
{
    return mapped(unseen(snapshot), &ScanIssue::message);
}

/// A report from a clock that ran ahead is of no known age.
bool isFresh(const DiskInsightReport &report, std::chrono::seconds maxAge)
{
    const std::chrono::milliseconds age(report.scannedAt.msecsTo(QDateTime::currentDateTimeUtc()));
    return age >= 0ms && age < maxAge;
}

QSet<QString> worktreesAtWork(const SnapshotScanResult &snapshot, const AppSettings &settings, const QDateTime &now)
{
    QSet<QString> atWork;
    for (const WorkspaceRow &row : workspaceRows(snapshot, settings, now)) {
        if (row.worktree && row.runtime.isOccupied())
            atWork << row.path();
    }
    return atWork;
}

Probe::DiskInsight savedOrNewInsight(const Host &host, std::optional<std::chrono::seconds> maxAge)
{
    const SavedSettings settings = savedSettings(host.places);
    const auto withProblem = [&](Probe::DiskInsight insight) {
        if (settings.problem)
            insight.report.notes.prepend(*settings.problem);
        return insight;
    };
    // Settings that could not be read allow nothing: no question to GitHub, no worktree that is safe to remove, for
    // neither its ignore list nor its never-clean folders are known, and no report that the window would take for
    // its own.
    const auto refusalsOf = [&](const SnapshotScanResult &snapshot,
                                const QDateTime &now) -> std::function<std::optional<QString>(const QString &)> {
        if (settings.problem) {
            return [](const QString &) -> std::optional<QString> {
                return u"The settings could not be read, so the checks before a move to the Trash did not run and it "
                       "was left alone."_s;
            };
        }
        return trashRefusals(host, workspaceRows(snapshot, settings.settings, now));
    };
    const SavedReport file =
        maxAge && !host.places.support.isEmpty() ? readSavedReport(host.places.support) : SavedReport();
    auto saved = file.report;
    if (saved && isFresh(*saved, *maxAge)) {
        // Only the sizes may be old: what Git says, what runs there, what is gone and what the program would move must
        // be as it is now.
        QHash<QString, std::optional<quint64>> gone;
        for (const WorktreeStorage &worktree : saved->worktrees) {
            if (!entryExists(worktree.path))
                gone.insert(worktree.path, std::nullopt);
        }
        forgetMoved(*saved, gone);
        const SnapshotScanResult snapshot = scanWithoutFetching(host, settings);
        renewGitFacts(*saved, snapshot.projects);
        setUsers(*saved, folderUsersOf(ProcessFootprint::current(host, ProcessFootprint::Reading::workingFolders)));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        checkTrash(saved->worktrees, refusalsOf(snapshot, now));
        saved->notes << notesOf(snapshot);
        return withProblem(
            {.report = *saved, .fromCache = true, .atWork = worktreesAtWork(snapshot, settings.settings, now)});
    }

    const SnapshotScanResult snapshot = scanWithoutFetching(host, settings);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const DiskInsightScanner::Request request{
        .projects = snapshot.projects,
        .allowNetwork = settings.settings.fetchesRemotesForMergeDetection && !settings.problem,
        .now = now,
        .trashRefusal = refusalsOf(snapshot, now),
    };
    DiskInsightReport report = DiskInsightScanner::scan(host, request);
    if (!settings.problem)
        saveReport(report, host.places.support);
    if (file.problem)
        report.notes.prepend(*file.problem);
    report.notes << notesOf(snapshot);
    return withProblem({.report = report, .atWork = worktreesAtWork(snapshot, settings.settings, now)});
}

} // namespace

Probe Probe::live(const Host &host)
{
    return {
        .scan = [host] { return scanWithoutFetching(host, savedSettings(host.places)); },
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
