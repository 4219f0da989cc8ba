#include "scan/ContainerScan.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "scan/DockerOutput.h"
#include "scan/MountedFolders.h"

#include <cerrno>

#include <sys/stat.h>

namespace {

ShellOutcome runList(const Programs &programs, std::chrono::milliseconds timeout)
{
    return programs.run(Tool::docker,
                        {u"ps"_s, u"--all"_s, u"--no-trunc"_s, u"--format"_s, containerListFormat.toString()}, timeout);
}

std::optional<QList<ContainerSnapshot>> containersIn(const ShellOutcome &list)
{
    const auto output = Shell::outputOf(list);
    return output ? parseContainerList(*output) : std::nullopt;
}

/// The client says the same for a socket that refuses as for one that is not there, so we look ourselves.
bool localSocketIsMissing(const Programs &programs, std::chrono::milliseconds timeout)
{
    constexpr QByteArrayView scheme = "unix://";
    const QStringList arguments{u"context"_s, u"inspect"_s, u"--format"_s, u"{{.Endpoints.docker.Host}}"_s};
    const QByteArray endpoint =
        Shell::outputOf(programs.run(Tool::docker, arguments, timeout)).value_or(QByteArray()).trimmed();
    struct stat status;
    return endpoint.startsWith(scheme) && ::stat(endpoint.mid(scheme.size()).constData(), &status) != 0
        && errno == ENOENT;
}

ContainerScan failedScan(const ShellOutcome &outcome)
{
    const auto blocked = [](const QString &problem, const QString &remedy) {
        const QString message = u"%1, so running containers are unknown. %2, then rescan."_s.arg(problem, remedy);
        return ContainerScan{.issues = {{ScanSource::docker, message, true}}};
    };
    if (!outcome && outcome.error().timeout)
        return blocked(u"Docker did not answer in time"_s, u"Restart Docker"_s);
    if (!outcome || outcome->exitCode == 0)
        return blocked(u"Docker's answer could not be read"_s, u"Check that “docker ps” works in a terminal"_s);
    if (outcome->standardError.toLower().contains("permission denied"))
        return blocked(u"Docker denied access"_s, u"Give your user access to Docker's socket"_s);
    return blocked(u"Docker could not be reached"_s, u"Start or restart Docker"_s);
}

/// A container that was removed since it was listed fails the command, which still answers for the others.
bool answersForAllThatExist(const ShellOutcome &inspection)
{
    if (!inspection)
        return false;
    const auto isAboutRemoved = [](const QByteArray &line) { return line.contains("No such container"); };
    return inspection->exitCode == 0
        || std::ranges::all_of(inspection->standardError.trimmed().split('\n'), isAboutRemoved);
}

/// A label may hold anything, and a relative path must not be taken from our own working folder.
QString canonicalFolder(const QString &path)
{
    return path.startsWith(u'/') ? normalizedPath(path) : QString();
}

/// The host folders that the volumes are bound to, by name; nothing when there are none to ask about. The outcome is
/// a failure when Docker's answer could not be read.
std::pair<QHash<QString, QString>, std::optional<ShellOutcome>>
boundVolumes(const std::optional<QHash<QString, ContainerMounts>> &mounts, const Programs &programs,
             std::chrono::milliseconds timeout)
{
    QStringList names;
    for (const ContainerMounts &found : mounts ? *mounts : QHash<QString, ContainerMounts>())
        names << found.volumes;
    names.removeDuplicates();
    if (names.isEmpty())
        return {};
    const QStringList inspect{u"volume"_s, u"inspect"_s, u"--format"_s, volumeOptionsFormat.toString()};
    const ShellOutcome inspection = programs.run(Tool::docker, inspect + names, timeout);
    const auto output = Shell::outputOf(inspection);
    const auto bound = output ? parseBoundVolumes(*output) : std::nullopt;
    return {bound.value_or(QHash<QString, QString>()), bound ? std::nullopt : std::optional(inspection)};
}

ContainerScan withMounts(QList<ContainerSnapshot> containers, const Programs &programs,
                         std::chrono::milliseconds timeout)
{
    const QStringList inspect{u"container"_s, u"inspect"_s, u"--format"_s, containerMountsFormat.toString()};
    const auto inspection = programs.run(Tool::docker, inspect + mapped(containers, &ContainerSnapshot::id), timeout);
    const auto mounts =
        answersForAllThatExist(inspection) ? parseContainerMounts(inspection->standardOutput) : std::nullopt;
    const auto isUnanswered = [&](const ContainerSnapshot &container) { return !mounts->contains(container.id); };
    const bool isComplete = mounts && (inspection->exitCode != 0 || std::ranges::none_of(containers, isUnanswered));
    if (isComplete)
        containers.removeIf(isUnanswered);
    // A volume bound to a folder shows that folder, as a bind mount of it does.
    const auto [bound, unread] = boundVolumes(mounts, programs, timeout);

    for (ContainerSnapshot &container : containers) {
        container.workingDirectory = canonicalFolder(container.workingDirectory);
        if (mounts) {
            const ContainerMounts found = mounts->value(container.id);
            container.mountSources = mapped(found.folders, canonicalFolder);
            for (const QString &volume : found.volumes) {
                if (const QString folder = canonicalFolder(bound.value(volume)); !folder.isEmpty())
                    container.mountSources << folder;
            }
            container.mappedWorkingDirectory = canonicalFolder(found.workingFolder);
        }
    }
    std::ranges::sort(containers, naturalLess, &ContainerSnapshot::name);
    if (!isComplete)
        return {containers, failedScan(inspection).issues};
    return {containers, unread ? failedScan(*unread).issues : QList<ScanIssue>()};
}

/// Compose is a plugin of the client, which Debian's docker.io, for one, does not bring along. A client that does not
/// answer is taken to have it, and a stop then says what went wrong.
bool clientLacksCompose(const Programs &programs, std::chrono::milliseconds timeout)
{
    const auto answer = programs.run(Tool::docker, {u"compose"_s, u"version"_s}, timeout);
    if (!answer || answer->exitCode == 0 || !answer->standardError.contains("compose"))
        return false;
    // Newer clients say the one, older ones the other.
    return answer->standardError.contains("unknown command") || answer->standardError.contains("not a docker command");
}

ContainerScan withComposeAnswer(ContainerScan scan, const Programs &programs, std::chrono::milliseconds timeout)
{
    const auto isInRunningStack = [](const ContainerSnapshot &container) {
        return container.isActive() && !container.composeProject.isEmpty();
    };
    scan.lacksCompose = std::ranges::any_of(scan.containers, isInRunningStack) && clientLacksCompose(programs, timeout);
    return scan;
}

void setUsage(ContainerSnapshot &container, const ContainerStats &stats)
{
    container.cpuPercent = container.isActive() ? stats.cpuPercent : 0;
    container.residentMemoryBytes = container.isActiveOrPaused() ? stats.residentMemoryBytes : 0;
}

} // namespace

ContainerScan scanContainers(const Programs &programs, std::chrono::milliseconds timeout)
{
    if (!programs.find(Tool::docker))
        return {};
    const auto list = runList(programs, timeout);
    if (const auto containers = containersIn(list))
        return containers->isEmpty() ? ContainerScan()
                                     : withComposeAnswer(withMounts(*containers, programs, timeout), programs, timeout);
    if (list && list->exitCode != 0 && localSocketIsMissing(programs, timeout))
        return {};
    return failedScan(list);
}

ContainerScan withFoldersShownElsewhere(ContainerScan scan, Processes &processes)
{
    MountedFolders mounted(processes);
    for (ContainerSnapshot &container : scan.containers) {
        for (const QString &source : QStringList(container.mountSources)) {
            for (const QString &folder : mounted.elsewhere(source)) {
                if (!container.mountSources.contains(folder))
                    container.mountSources << folder;
            }
        }
    }
    return scan;
}

ContainerScan withMeasuredUsage(ContainerScan scan, const Programs &programs, std::chrono::milliseconds timeout)
{
    scan.issues.removeIf(std::not_fn(&ScanIssue::blocksCleanup));
    if (std::ranges::none_of(scan.containers, &ContainerSnapshot::isActiveOrPaused))
        return scan;
    const QStringList arguments{u"stats"_s, u"--no-stream"_s, u"--no-trunc"_s, u"--format"_s,
                                containerStatsFormat.toString()};
    const auto output = Shell::outputOf(programs.run(Tool::docker, arguments, timeout));
    const auto stats = output ? parseContainerStats(*output) : std::nullopt;
    if (!stats) {
        scan.issues.append({ScanSource::docker, u"Docker did not report the containers' CPU and memory."_s, false});
        return scan;
    }
    for (ContainerSnapshot &container : scan.containers)
        setUsage(container, stats->value(container.id, {container.cpuPercent, container.residentMemoryBytes}));
    return scan;
}

ContainerScan withEarlierUsage(ContainerScan scan, const QList<ContainerSnapshot> &earlier)
{
    for (ContainerSnapshot &container : scan.containers) {
        if (const auto *known = findBy(earlier, &ContainerSnapshot::id, container.id))
            setUsage(container, {known->cpuPercent, known->residentMemoryBytes});
    }
    return scan;
}

ContainerScan withCurrentStates(ContainerScan scan, const Programs &programs, std::chrono::milliseconds timeout)
{
    const auto listed = scan.containers.isEmpty() ? std::nullopt : containersIn(runList(programs, timeout));
    if (!listed)
        return scan;
    for (ContainerSnapshot &container : std::exchange(scan.containers, {})) {
        const auto *current = findBy(*listed, &ContainerSnapshot::id, container.id);
        if (!current)
            continue;
        container.state = current->state;
        container.status = current->status;
        container.ports = current->ports;
        container.isPausedObserved = current->isPausedObserved;
        setUsage(container, {container.cpuPercent, container.residentMemoryBytes});
        scan.containers << container;
    }
    return scan;
}
