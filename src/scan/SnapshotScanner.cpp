#include "scan/SnapshotScanner.h"

#include "base/Log.h"
#include "base/Parallel.h"
#include "scan/ContainerScan.h"
#include "scan/Filing.h"
#include "scan/ProcessFootprint.h"
#include "scan/ProcessScan.h"
#include "scan/RepositoryScan.h"
#include "scan/UsageSample.h"

#include <QElapsedTimer>

namespace {

/// One stage of a scan, which logs its time when `TESSARUNE_TIMING` is set.
std::function<void()> stage(const QString &name, const std::function<void()> &work)
{
    return [=] {
        QElapsedTimer timer;
        timer.start();
        work();
        if (qEnvironmentVariableIsSet("TESSARUNE_TIMING"))
            Log::info(u"timing: %1 took %2 ms"_s.arg(name, QString::number(timer.elapsed())));
    };
}

/// The stages run side by side, so the whole is timed too.
void runStages(const QString &scan, const QList<std::function<void()>> &stages)
{
    stage(scan, [&] { Parallel::run(stages); })();
}

ContainerScan containersOf(const SnapshotScanResult &snapshot)
{
    return {summed(snapshot.projects, &ProjectSnapshot::containers) + snapshot.unownedContainers,
            filtered(snapshot.issues, [](const ScanIssue &issue) { return issue.source == ScanSource::docker; }),
            snapshot.lacksCompose};
}

ProcessScan processesOf(const SnapshotScanResult &snapshot)
{
    return {summed(snapshot.projects, &ProjectSnapshot::listeners) + snapshot.unownedListeners,
            filtered(snapshot.issues, [](const ScanIssue &issue) { return issue.source != ScanSource::docker; })};
}

SnapshotScanResult assembled(const QList<ProjectSnapshot> &projects, const ContainerScan &containers,
                             const ProcessScan &processes, std::optional<FolderUsers> folderUsers, const Host &host)
{
    SnapshotScanResult snapshot =
        filed(projects, containers.containers, processes.listeners, folderUsers, host.processes.get());
    snapshot.issues = containers.issues + processes.issues;
    snapshot.folderUsers = std::move(folderUsers);
    snapshot.lacksCompose = containers.lacksCompose;
    return snapshot;
}

/// Read before Git runs, or a program that it starts in a worktree could be taken for a user of it.
FolderUsers readFolderUsers(const Host &host)
{
    FolderUsers users;
    stage(u"folder users"_s,
          [&] { users = folderUsersOf(ProcessFootprint::current(host, ProcessFootprint::Reading::workingFolders)); })();
    return users;
}

} // namespace

SnapshotScanner::SnapshotScanner(Host host, std::shared_ptr<RemoteFetcher> fetcher, ScanTimeouts timeouts)
    : m_host(std::move(host)), m_fetcher(std::move(fetcher)), m_timeouts(timeouts)
{
}

SnapshotScanResult SnapshotScanner::scanResult(const AppSettings &settings) const
{
    const Programs &programs = m_host.programs;
    QList<ProjectSnapshot> projects;
    ContainerScan containers;
    ProcessScan processes;
    FolderUsers folderUsers = readFolderUsers(m_host);
    const auto readProjects = [&] {
        projects = scanRepositories(programs, settings, m_timeouts.git, m_fetcher.get());
        if (m_host.trash)
            findFoldersInTrash(projects, *m_host.trash);
    };
    const auto readContainers = [&] {
        containers =
            withMeasuredUsage(withFoldersShownElsewhere(scanContainers(programs, m_timeouts.docker), *m_host.processes),
                              programs, m_timeouts.docker);
    };
    runStages(u"full scan"_s,
              {stage(u"repositories"_s, readProjects), stage(u"containers"_s, readContainers),
               stage(u"processes"_s, [&] { processes = scanProcesses(m_host); })});
    return assembled(projects, containers, processes, std::move(folderUsers), m_host);
}

SnapshotScanResult SnapshotScanner::runtimeRescan(const SnapshotScanResult &earlier) const
{
    ContainerScan containers;
    ProcessScan processes;
    FolderUsers folderUsers = readFolderUsers(m_host);
    runStages(u"runtime rescan"_s,
              {stage(u"containers"_s,
                     [&] {
                         containers = withFoldersShownElsewhere(scanContainers(m_host.programs, m_timeouts.docker),
                                                                *m_host.processes);
                     }),
               stage(u"processes"_s, [&] { processes = scanProcesses(m_host); })});
    return assembled(earlier.projects, withEarlierUsage(containers, containersOf(earlier).containers), processes,
                     std::move(folderUsers), m_host);
}

UsageRefresh SnapshotScanner::refreshUsage(const SnapshotScanResult &earlier, ContainerUsage containers) const
{
    ContainerScan known = containersOf(earlier);
    if (containers == ContainerUsage::measure) {
        known = withCurrentStates(known, m_host.programs, m_timeouts.docker);
        known = withMeasuredUsage(known, m_host.programs, m_timeouts.docker);
    }

    // After Docker, which takes seconds, so that the figures are fresh when they are shown.
    ProcessScan processes = processesOf(earlier);
    const UsageSample sample = sampleUsage(m_host);
    if (sample.usage)
        processes.listeners = withUsage(processes.listeners, *sample.usage);
    return {assembled(earlier.projects, known, processes, earlier.folderUsers, m_host), sample.pressure};
}
