#include "disk/Artifacts.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "disk/AgentSpaces.h"
#include "disk/FileKinds.h"
#include "disk/PathChecks.h"
#include "disk/TreeReader.h"
#include "model/CacheNames.h"

#include <QMap>

#include <climits>

namespace DiskReclaimScanner {

namespace {

constexpr qsizetype mostArtifacts = 400;
constexpr qsizetype mostCandidates = 5000;
constexpr quint64 smallestArtifactBytes = 80 << 10;
constexpr qsizetype mostUnfoldedFiles = 3;
constexpr quint64 foldingBytes = 200 << 20;

bool isSearched(const QString &folder)
{
    static const QSet<QString> excludedWalkDirs =
        cacheDirNames() + QSet<QString>{u"tmp"_s, u"temp"_s, u"cache"_s, u"caches"_s, u"__pycache__"_s};
    const QString name = lastPathComponent(folder);
    return !excludedWalkDirs.contains(name) && !isPackageName(name) && !hasRepositoryMetadata(folder);
}

/// When the folder was last written to, provided that every file in it, at any depth, is of an artifact's kind. Any
/// other folder holds work, which must not go to the Trash with the screenshots beside it.
std::optional<QDateTime> latestTimeOfPureFolder(const QString &folder)
{
    const auto start = fileStatus(folder);
    std::optional<FileTime> latest;
    TreeReader tree(folder);
    while (start && tree.next()) {
        const auto status = tree.status();
        if (!status)
            return std::nullopt;
        if (status->identity.isFolder() && status->isOnSameVolumeAs(*start))
            tree.enter();
        else if (status->identity.isRegularFile() && artifactCategory(lastPathComponent(tree.path())))
            latest = std::max(latest, std::optional(status->identity.modified));
        else
            return std::nullopt;
    }
    return latest && tree.isComplete() ? std::optional(latest->dateTime()) : std::nullopt;
}

std::optional<ArtifactItem> folded(const QString &folder, const QList<ArtifactItem> &files, const DiskScanRoot &root,
                                   const GitFiles &git)
{
    const quint64 bytes = summed(files, &ArtifactItem::bytes);
    const QString relativePath = relativeToRoot(folder, root.path);
    if (relativePath.isEmpty() || (files.size() <= mostUnfoldedFiles && bytes < foldingBytes)
        || !git.hasNoTrackedFiles(relativePath))
        return std::nullopt;
    const auto modifiedAt = latestTimeOfPureFolder(folder);
    if (!modifiedAt)
        return std::nullopt;
    return ArtifactItem{
        .path = folder,
        .name = lastPathComponent(folder) + u'/',
        .relativePath = relativePath,
        .projectName = root.projectName,
        .category = std::ranges::max_element(files, {}, &ArtifactItem::bytes)->category,
        .rootPath = root.path,
        .bytes = bytes,
        .modifiedAt = *modifiedAt,
        .fileCount = files.size(),
        .likelyAgent = 2 * std::ranges::count_if(files, &ArtifactItem::likelyAgent) >= files.size(),
    };
}

QList<ArtifactItem> groupIntoFolders(const QList<ArtifactItem> &artifacts, const DiskScanRoot &root,
                                     const GitFiles &git)
{
    QMap<QString, QList<ArtifactItem>> byFolder;
    for (const ArtifactItem &artifact : artifacts)
        byFolder[parentPath(artifact.path)] << artifact;

    QList<ArtifactItem> singles;
    QList<ArtifactItem> folders;
    for (const auto &[folder, files] : byFolder.asKeyValueRange()) {
        if (const auto item = folded(folder, files, root, git))
            folders << *item;
        else
            singles << files;
    }
    return singles + folders;
}

void addUntrackedFile(ArtifactFiles &found, const VersionCandidate &file, const QList<AgentSession> &sessions)
{
    if (found.candidates.size() < mostCandidates)
        found.candidates << file;
    if (found.artifacts.size() >= mostArtifacts || file.bytes < smallestArtifactBytes)
        return;

    const QString name = lastPathComponent(file.path);
    const auto category = artifactCategory(name);
    if (!category)
        return;
    found.artifacts << ArtifactItem{
        .path = file.path,
        .name = name,
        .relativePath = file.relativePath,
        .projectName = file.projectName,
        .category = *category,
        .rootPath = file.rootPath,
        .bytes = file.bytes,
        .modifiedAt = file.modifiedAt,
        .likelyAgent =
            std::ranges::any_of(sessions, [&](const AgentSession &session) { return session.covers(file.modifiedAt); }),
    };
}

} // namespace

ArtifactFiles artifactFiles(const Places &places, const DiskScanRoot &root, const GitFiles &git)
{
    const auto start = fileStatus(root.path);
    if (!start || !start->identity.isFolder())
        return {};

    ArtifactFiles found;
    const QList<AgentSession> sessions = agentSessionWindows(places, root.path);
    for (const AgentSession &session : sessions)
        found.newestActivity = std::max(found.newestActivity, std::optional(session.end));

    const auto isFull = [&] {
        return found.artifacts.size() == mostArtifacts && found.candidates.size() == mostCandidates;
    };
    for (TreeReader tree(root.path); !isFull() && tree.next();) {
        const auto status = tree.name().starts_with('.') ? std::nullopt : tree.status();
        if (!status || tree.relativePath().size() >= PATH_MAX)
            continue;
        const DiskFileIdentity &entry = status->identity;
        const QString path = tree.path();
        if (entry.isFolder() && status->isOnSameVolumeAs(*start) && isSearched(path))
            tree.enter();
        if (!entry.isRegularFile())
            continue;

        const QDateTime modifiedAt = entry.modified.dateTime();
        found.newestActivity = std::max(found.newestActivity, std::optional(modifiedAt));
        const QString relativePath = relativeToRoot(path, root.path);
        if (tree.hasTextPath() && git.isUntracked(relativePath))
            addUntrackedFile(found, {path, relativePath, root.projectName, root.path, quint64(entry.size), modifiedAt},
                             sessions);
    }
    found.artifacts = groupIntoFolders(found.artifacts, root, git);
    return found;
}

} // namespace DiskReclaimScanner
