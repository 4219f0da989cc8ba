#include "scan/RepositoryScan.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Parallel.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "platform/FileStatus.h"
#include "platform/Trash.h"
#include "scan/GitFolders.h"
#include "scan/GitStatus.h"
#include "scan/Reflog.h"
#include "scan/RemoteFetcher.h"
#include "scan/RepositoryDiscovery.h"
#include "scan/RepositoryHistory.h"
#include "scan/WorktreeList.h"

#include <vector>

namespace {

constexpr int gitRunsAtOnce = 8;

struct WorktreeReading {
    WorktreeSnapshot worktree;
    Reflog reflog;
};

/// One repository while it is being read. Jobs write to its parts at the same time, so it holds no shared list.
struct RepositoryReading {
    FoundRepository found;
    Git git;
    bool isListed = false;
    QStringList heads;
    std::vector<WorktreeReading> worktrees;
    RepositoryHistory history;
};

/// The checkouts that the file system shows, for a repository about which Git says nothing.
QList<WorktreeSnapshot> unreadWorktrees(const FoundRepository &found, const QString &reason)
{
    return mapped(found.checkouts, [&](const QString &path) {
        return WorktreeSnapshot{
            .path = path, .branch = u"unknown"_s, .isMainCheckout = path == found.mainCheckout, .statusError = reason};
    });
}

/// The path that Git records, canonical above its last part. A link that has taken the folder's place stays in view:
/// moving the path would take the link and leave the folder.
QString listedPath(const QString &recorded)
{
    const QString path = standardizedPath(recorded);
    const auto identity = fileIdentity(path);
    if (!identity || !identity->isLink())
        return normalizedPath(path);
    return normalizedPath(parentPath(path)) + u'/' + lastPathComponent(path);
}

void readWorktreeList(RepositoryReading &repository)
{
    const FoundRepository &found = repository.found;
    const auto listed = listWorktrees(repository.git);
    repository.isListed = bool(listed);
    for (WorktreeSnapshot worktree : listed ? *listed : unreadWorktrees(found, listed.error())) {
        worktree.path = listedPath(worktree.path);
        // Of a main checkout that keeps its Git folder elsewhere, Git knows only that folder.
        if (worktree.path == found.commonFolder && !found.mainCheckout.isEmpty())
            worktree.path = found.mainCheckout;
        worktree.pathExists = folderExists(worktree.path);
        repository.heads << worktree.head;
        repository.worktrees.push_back({worktree});
    }
}

void applyStatus(WorktreeSnapshot &worktree, const GitStatus &status)
{
    const auto untracked = std::ranges::count(status.entries, DirtyEntry::Kind::untracked, &DirtyEntry::kind);
    worktree.dirtyEntries = status.entries;
    worktree.dirtyFileCount = int(std::ranges::count(status.entries, false, &DirtyEntry::isFurniture));
    worktree.isDirty = worktree.dirtyFileCount > 0;
    worktree.untrackedFileCount = int(untracked);
    worktree.modifiedFileCount = int(status.entries.size() - untracked);
    worktree.lastActivity = status.lastChange;
}

void readFolder(WorktreeReading &reading, const RepositoryReading &repository)
{
    WorktreeSnapshot &worktree = reading.worktree;
    if (!worktree.pathExists)
        return;
    // What we would be shown, and what a user or an agent would act on, is the text of another folder.
    if (!worktree.hasExactPath()) {
        worktree.statusError = unreadablePathReason();
        return;
    }
    const auto folders = gitFoldersOf(worktree.path);
    if (!folders || folders->common != repository.found.commonFolder) {
        worktree.statusError = u"The folder no longer belongs to this repository"_s;
        return;
    }
    reading.reflog = readReflog(folders->own);
    if (const auto status = gitStatus(repository.git, worktree.path))
        applyStatus(worktree, *status);
    else
        worktree.statusError = status.error();
}

/// A new branch is contained in the target from its first second, and that does not make it finished.
bool hasJustBegun(const WorktreeSnapshot &worktree, const Reflog &reflog, const AppSettings &settings)
{
    if (reflog.recordsCommit)
        return false;
    if (!worktree.lastActivity)
        return true;
    const std::chrono::seconds idle(worktree.lastActivity->secsTo(QDateTime::currentDateTimeUtc()));
    return idle / 1h < settings.cleanupInactivityHours;
}

WorktreeSnapshot completed(const WorktreeReading &reading, const RepositoryHistory &history,
                           const AppSettings &settings)
{
    WorktreeSnapshot worktree = reading.worktree;
    const HeadFacts head = history.heads.value(worktree.head);
    const bool awaitsFirstCommit = worktree.head.isEmpty() && !worktree.isDetached && worktree.isDirty.has_value();
    worktree.headSubject = head.subject;
    worktree.lastCommitAt = head.committedAt;
    worktree.behindCommitCount = head.behindCount;
    worktree.unpushedCommitCount = awaitsFirstCommit ? 0 : head.unpushedCount;
    worktree.lastActivity = std::max({worktree.lastActivity, head.committedAt, reading.reflog.lastEntryAt});
    if (history.target && head.isInTarget && !worktree.isMainCheckout && worktree.branch != history.target->branch) {
        worktree.countsAsNewWork = hasJustBegun(worktree, reading.reflog, settings);
        if (!worktree.countsAsNewWork)
            worktree.mergedInto = history.target->name();
    }
    return worktree;
}

QString rootPathOf(const FoundRepository &found, const QList<WorktreeSnapshot> &worktrees)
{
    if (const auto *main = findBy(worktrees, &WorktreeSnapshot::isMainCheckout, true))
        return main->path;
    if (!found.mainCheckout.isEmpty())
        return found.mainCheckout;
    return found.commonFolder.endsWith(u"/.git") ? parentPath(found.commonFolder) : found.commonFolder;
}

ProjectSnapshot projectOf(const RepositoryReading &repository, const AppSettings &settings)
{
    ProjectSnapshot project{.repositoryIdentifier = repository.found.commonFolder,
                            .timedOutGitRuns = *repository.git.timedOutRuns};
    for (const WorktreeReading &reading : repository.worktrees)
        project.worktrees << completed(reading, repository.history, settings);
    std::ranges::sort(project.worktrees, [](const WorktreeSnapshot &left, const WorktreeSnapshot &right) {
        return left.isMainCheckout != right.isMainCheckout ? left.isMainCheckout : naturalLess(left.path, right.path);
    });
    project.rootPath = rootPathOf(repository.found, project.worktrees);
    project.name = lastPathComponent(project.rootPath);
    return project;
}

/// A repository can still list a folder that was moved or reused behind its back. The folder stays with the project
/// that knows the most about it, so that a path names one worktree.
void dropRivalClaims(QList<ProjectSnapshot> &projects)
{
    QHash<QString, std::pair<int, QString>> bestClaims;
    for (const ProjectSnapshot &project : std::as_const(projects)) {
        for (const WorktreeSnapshot &worktree : project.worktrees) {
            const int knowledge = (worktree.statusError ? 0 : 2) + (worktree.head.isEmpty() ? 0 : 1);
            bestClaims[worktree.path] = std::max(bestClaims.value(worktree.path), {knowledge, project.id()});
        }
    }
    for (ProjectSnapshot &project : projects) {
        project.worktrees.removeIf(
            [&](const WorktreeSnapshot &worktree) { return bestClaims[worktree.path].second != project.id(); });
    }
    projects.removeIf([](const ProjectSnapshot &project) { return project.worktrees.isEmpty(); });
}

void readAll(std::vector<RepositoryReading> &repositories)
{
    Parallel::forEach(std::ssize(repositories), gitRunsAtOnce,
                      [&](qsizetype index) { readWorktreeList(repositories[size_t(index)]); });

    // The histories go first: each is several runs of Git in a row.
    QList<std::function<void()>> jobs;
    for (RepositoryReading &repository : repositories) {
        if (!repository.isListed)
            continue;
        jobs.prepend([&] { repository.history = readHistory(repository.git, repository.heads); });
        for (WorktreeReading &worktree : repository.worktrees)
            jobs.append([&] { readFolder(worktree, repository); });
    }
    Parallel::forEach(jobs.size(), gitRunsAtOnce, [&](qsizetype index) { jobs.at(index)(); });
}

/// The folder in the Trash that came from the worktree's path and whose ".git" leads to the record of this repository
/// that still names that path.
std::optional<QString> folderInTrash(const Trash &trash, const QString &commonFolder, const QString &path)
{
    for (const Trash::Note &note : trash.notesNaming(path)) {
        const auto folders = gitFoldersOf(note.item);
        if (folders && folders->common == commonFolder && pathNamedIn(folders->own, u"gitdir") == path + u"/.git"_s)
            return note.item;
    }
    return std::nullopt;
}

} // namespace

QList<ProjectSnapshot> scanRepositories(const Programs &programs, const AppSettings &settings,
                                        std::chrono::milliseconds timeout, RemoteFetcher *fetcher)
{
    std::vector<RepositoryReading> repositories;
    for (const FoundRepository &found : findRepositories(settings.projectRoots)) {
        const QString &folder = found.mainCheckout.isEmpty() ? found.commonFolder : found.mainCheckout;
        repositories.push_back({found, {programs, folder, timeout, std::make_shared<std::atomic<int>>(0)}});
    }
    readAll(repositories);

    QList<ProjectSnapshot> projects;
    for (const RepositoryReading &repository : repositories) {
        projects << projectOf(repository, settings);
        if (fetcher && settings.fetchesRemotesForMergeDetection && repository.history.target)
            fetcher->request(programs, repository.git.folder, repository.history.target->branch);
    }
    dropRivalClaims(projects);
    std::ranges::stable_sort(projects, naturalLess, &ProjectSnapshot::name);
    return projects;
}

void findFoldersInTrash(QList<ProjectSnapshot> &projects, const Trash &trash)
{
    for (ProjectSnapshot &project : projects) {
        if (!project.repositoryIdentifier)
            continue;
        for (WorktreeSnapshot &worktree : project.worktrees) {
            if (worktree.isPrunable && !worktree.isMainCheckout && worktree.hasExactPath())
                worktree.folderInTrash = folderInTrash(trash, *project.repositoryIdentifier, worktree.path);
        }
    }
}
