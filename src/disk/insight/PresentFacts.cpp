#include "disk/insight/PresentFacts.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Parallel.h"
#include "base/Paths.h"
#include "scan/ProcessFootprint.h"

namespace {

/// Each check walks a tree and asks Git, as the sizes do meanwhile.
constexpr int parallelChecks = 4;

const QString unknownUse =
    u"Velk Zeduv could not tell what is running there, so no worktree counts as safe to remove."_s;

/// The size of what went, when the report measured it itself.
std::optional<quint64> sizeOfEntry(const DiskInsightReport &report, const QString &path)
{
    if (const WorktreeStorage *const worktree = report.worktreeAt(path))
        return worktree->bytes;
    for (const ToolingHolder &holder : report.tooling) {
        if (holder.path == path)
            return holder.bytes;
        const auto part = std::ranges::find(holder.parts, lastPathComponent(path), &ToolingHolder::Part::name);
        if (parentPath(path) == holder.path && part != holder.parts.cend())
            return part->bytes;
    }
    return std::nullopt;
}

quint64 lessBy(quint64 bytes, quint64 gone)
{
    return bytes > gone ? bytes - gone : 0;
}

void shrinkHolders(QList<ToolingHolder> &tooling, const QString &path, quint64 gone)
{
    for (ToolingHolder &holder : tooling) {
        if (!isAtOrUnder(path, holder.path))
            continue;
        holder.bytes = lessBy(holder.bytes, gone);
        if (parentPath(path) == holder.path)
            holder.parts.removeIf(
                [&](const ToolingHolder::Part &part) { return part.name == lastPathComponent(path); });
    }
}

void forgetOne(DiskInsightReport &report, const QString &path, std::optional<quint64> bytes)
{
    if (!bytes)
        bytes = sizeOfEntry(report, path);
    report.worktrees.removeIf([&](const WorktreeStorage &worktree) { return isAtOrUnder(worktree.path, path); });
    report.tooling.removeIf([&](const ToolingHolder &holder) { return isAtOrUnder(holder.path, path); });
    // What held it keeps its size when the size that went is not known: a guess would be no better.
    if (!bytes)
        return;
    for (WorktreeStorage &worktree : report.worktrees) {
        if (worktree.bytes && isAtOrUnder(path, worktree.path))
            worktree.bytes = lessBy(*worktree.bytes, *bytes);
    }
    shrinkHolders(report.tooling, path, *bytes);
}

/// The report's own reasons leave it a worktree that could be safe.
bool isTrashCandidate(const WorktreeStorage &worktree)
{
    return !worktree.isMainCheckout && worktree.isVerifiedClean();
}

} // namespace

void setUsers(DiskInsightReport &report, const FolderUsers &users)
{
    report.notes.removeAll(unknownUse);
    for (WorktreeStorage &worktree : report.worktrees) {
        worktree.inUseBy.clear();
        worktree.useIsKnown = users.isKnown;
    }
    if (!users.isKnown) {
        report.notes << unknownUse;
        return;
    }

    // A process counts for the innermost worktree that it works in.
    QHash<qsizetype, qsizetype> holders;
    for (qsizetype holder = 0; holder < report.worktrees.size(); ++holder) {
        const QString &path = report.worktrees[holder].path;
        for (const FolderUsers::User &user : usersOf(users.users, path)) {
            const qsizetype index = users.users.indexOf(user);
            if (const auto held = holders.constFind(index);
                held == holders.cend() || report.worktrees[*held].path.size() < path.size())
                holders.insert(index, holder);
        }
    }
    for (qsizetype index = 0; index < users.users.size(); ++index) {
        if (!holders.contains(index))
            continue;
        const FolderUsers::User &user = users.users[index];
        auto &inUseBy = report.worktrees[holders[index]].inUseBy;
        if (const ProcessRef process{user.pid, user.name}; !inUseBy.contains(process))
            inUseBy << process;
    }
}

void forgetMoved(DiskInsightReport &report, const QHash<QString, std::optional<quint64>> &moved)
{
    for (auto entry = moved.cbegin(); entry != moved.cend(); ++entry)
        forgetOne(report, entry.key(), entry.value());
    const auto bySize = [](const auto &item) { return item.bytes.value_or(0); };
    std::ranges::stable_sort(report.worktrees, std::greater(), bySize);
    std::ranges::stable_sort(report.tooling, std::greater(), &ToolingHolder::bytes);
}

TrashVerdicts trashVerdicts(const QStringList &paths,
                            const std::function<std::optional<QString>(const QString &path)> &refusal)
{
    const auto refusals = Parallel::map(paths, parallelChecks, refusal);
    TrashVerdicts verdicts;
    for (qsizetype index = 0; index < paths.size(); ++index)
        verdicts.insert(paths[index], refusals[index]);
    return verdicts;
}

void setTrashVerdicts(QList<WorktreeStorage> &worktrees, const TrashVerdicts &verdicts)
{
    for (WorktreeStorage &worktree : worktrees) {
        const auto verdict = verdicts.constFind(worktree.path);
        const bool isAsked = isTrashCandidate(worktree) && verdict != verdicts.cend();
        worktree.keptBecause = isAsked ? *verdict : std::nullopt;
        worktree.passedTrashChecks = isAsked && !verdict->has_value();
    }
}

void checkTrash(QList<WorktreeStorage> &worktrees,
                const std::function<std::optional<QString>(const QString &path)> &refusal)
{
    const QStringList paths = mapped(filtered(worktrees, isTrashCandidate), &WorktreeStorage::path);
    setTrashVerdicts(worktrees, refusal ? trashVerdicts(paths, refusal) : TrashVerdicts());
}

void renewGitFacts(DiskInsightReport &report, const QList<ProjectSnapshot> &projects)
{
    QHash<QString, const WorktreeSnapshot *> listed;
    for (const ProjectSnapshot &project : projects) {
        for (const WorktreeSnapshot &worktree : project.worktrees)
            listed.insert(worktree.path, &worktree);
    }
    for (WorktreeStorage &storage : report.worktrees) {
        const WorktreeSnapshot *const worktree = listed.value(storage.path);
        storage.branch = worktree ? worktree->branch : storage.branch;
        storage.mergedInto = worktree ? worktree->mergedInto : std::nullopt;
        storage.modifiedCount = worktree ? worktree->modifiedFileCount : std::nullopt;
        storage.untrackedCount = worktree ? worktree->untrackedFileCount : std::nullopt;
        storage.cacheFolderCount = worktree ? worktree->cacheFolderCount() : std::nullopt;
        storage.unpushedCount = worktree ? worktree->unpushedCommitCount : std::nullopt;
        storage.lastCommitAt = worktree ? worktree->lastCommitAt : storage.lastCommitAt;
    }
}
