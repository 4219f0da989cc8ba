#include "disk/DiskReclaimScanner.h"

#include "base/Literals.h"
#include "disk/AgentSpaces.h"
#include "disk/Artifacts.h"
#include "disk/CacheFolders.h"
#include "disk/DockerRow.h"
#include "disk/Measurement.h"
#include "disk/OlderVersions.h"
#include "disk/PathChecks.h"
#include "disk/Protection.h"
#include "disk/ToolStorage.h"

#include <future>

namespace DiskReclaimScanner {

namespace {

struct RootDiscovery {
    QList<CacheDirItem> caches;
    QList<ArtifactItem> artifacts;
    QList<VersionCandidate> versionCandidates;
    std::optional<QDateTime> newestActivity;
    std::optional<QString> warning;
};

RootDiscovery discover(const Host &host, const DiskScanRoot &root, const QSet<QString> &ignoredNames,
                       const Protection &protection)
{
    const GitFiles git = gitFiles(host.programs, root.path);
    if (git.state == GitFiles::State::unverified)
        return {.warning = u"Git tracking could not be verified for %1; its cleanup candidates were omitted."_s.arg(
                    root.path)};

    ArtifactFiles files = artifactFiles(host.places, root, git);
    RootDiscovery found{
        .artifacts = std::move(files.artifacts),
        .versionCandidates = std::move(files.candidates),
        .newestActivity = files.newestActivity,
    };
    for (const QString &folder : cacheDirs(host.programs, root.path, ignoredNames, git)) {
        const auto identity = fileIdentity(folder);
        const auto modifiedAt = identity ? std::optional(identity->modified.dateTime()) : std::nullopt;
        found.caches << CacheDirItem{
            .path = folder,
            .name = relativeToRoot(folder, root.path),
            .projectName = root.projectName,
            .contextPath = root.contextPath,
            .rootPath = root.path,
            .lastActivityAt = std::max(found.newestActivity, modifiedAt),
        };
    }

    // A marker deeper inside an item is found by the walk that measures it.
    const auto isProtected = [&](const auto &item) {
        return protection.protectionReason(item.path, root.path).has_value();
    };
    found.caches.removeIf(isProtected);
    found.artifacts.removeIf(isProtected);
    found.versionCandidates.removeIf(isProtected);
    return found;
}

DiskScanResult projectItems(const Host &host, const DiskScanRequest &request, const Protection &protection)
{
    const QSet<QString> ignoredNames(request.ignoredCacheNames.begin(), request.ignoredCacheNames.end());
    const QList<RootDiscovery> discoveries = concurrentMap(
        request.roots, [&](const DiskScanRoot &root) { return discover(host, root, ignoredNames, protection); });

    DiskScanResult result;
    for (const RootDiscovery &found : discoveries) {
        result.caches << found.caches;
        result.artifacts << found.artifacts;
        if (found.warning)
            result.warnings << *found.warning;
    }
    // Copies share a folder, so no group spans two roots.
    for (const QList<OlderVersionItem> &copies :
         concurrentMap(discoveries, [](const RootDiscovery &found) { return olderVersions(found.versionCandidates); }))
        result.olderVersions << copies;
    return result;
}

void addToolStorage(const Places &places, const Protection &protection, DiskScanResult &result)
{
    result.agentSpaces = agentWorkspaces(places);
    result.toolCaches = toolCaches(places);
    const QHash<QString, QString> roots = itemRoots(places, result);
    const auto isProtected = [&](const auto &item) {
        return protection.protectionReason(item.path, roots.value(item.path)).has_value();
    };
    result.agentSpaces.removeIf(isProtected);
    result.toolCaches.removeIf(isProtected);
}

void sortItems(DiskScanResult &result)
{
    std::ranges::stable_sort(result.caches, std::greater(), &CacheDirItem::bytes);
    std::ranges::stable_sort(result.agentSpaces, std::greater(), &AgentSpaceItem::bytes);
    std::ranges::stable_sort(result.toolCaches, std::greater(), &ToolCacheItem::bytes);
    std::ranges::stable_sort(result.olderVersions, std::greater(), &OlderVersionItem::bytes);
    std::ranges::stable_sort(result.artifacts, std::greater(),
                             [](const ArtifactItem &item) { return std::pair(item.likelyAgent, item.bytes); });
}

} // namespace

DiskScanResult scan(const Host &host, const DiskScanRequest &request)
{
    ScanStart start{request.startedAt ? FileTime::from(*request.startedAt) : FileTime::now()};
    for (const DiskScanRoot &root : request.roots)
        start.rootIdentities.insert(root.path, fileIdentity(root.path));
    auto dockerRow = std::async(std::launch::async,
                                [&] { return request.includeToolStorage ? dockerReclaimable(host) : std::nullopt; });

    const Protection protection(request.protectedPaths, host.places.home);
    DiskScanResult result = projectItems(host, request, protection);
    if (request.includeToolStorage)
        addToolStorage(host.places, protection, result);
    result.scannedAt = QDateTime::currentDateTimeUtc();

    measureAndCaptureReceipts(host.places, result, start);
    if (const auto row = dockerRow.get())
        result.toolCaches << *row;
    sortItems(result);
    return result;
}

} // namespace DiskReclaimScanner
