#include "disk/insight/WorktreeStorage.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"

#include <QHash>
#include <QMap>

std::optional<QString> WorktreeStorage::mergeEvidence() const
{
    if (pullRequest && pullRequest->state == PullRequestRef::State::merged)
        return pullRequest->label();
    if (mergedInto)
        return u"merged into "_s + *mergedInto;
    return std::nullopt;
}

bool WorktreeStorage::isClosedWithoutMerge() const
{
    return pullRequest && pullRequest->state == PullRequestRef::State::closed && !mergedInto;
}

std::optional<QString> WorktreeStorage::reasonKept() const
{
    if (keptBecause || !isKeptThoughClean())
        return keptBecause;
    if (isInUse())
        return u"A process works there, so it was left alone."_s;
    if (!useIsKnown)
        return u"What runs there could not be read, so it was left alone."_s;
    return u"The checks before a move to the Trash did not run, so it was left alone."_s;
}

QList<WorktreeStorage::Users> WorktreeStorage::inUseSummary() const
{
    QMap<QString, QList<int>> pidsByName;
    for (const ProcessRef &process : inUseBy)
        pidsByName[process.name] << process.pid;

    QList<Users> summary;
    for (auto [name, pids] : pidsByName.asKeyValueRange()) {
        std::ranges::sort(pids);
        summary.append({name, pids});
    }
    std::ranges::stable_sort(summary, std::greater(), [](const Users &users) { return users.pids.size(); });
    return summary;
}

quint64 totalBytes(const QList<WorktreeStorage> &worktrees)
{
    // Each worktree counted a shared file once in its own size.
    struct Group {
        quint64 bytes = 0;
        qint64 holders = 0;
        qint64 links = 0;
        qint64 allLinks = 0;
    };
    // One inside another is measured with it already.
    const auto isOutermost = [&](const WorktreeStorage &worktree) {
        return worktree.bytes && std::ranges::none_of(worktrees, [&](const WorktreeStorage &other) {
                   return other.path != worktree.path && other.bytes && isAtOrUnder(worktree.path, other.path);
               });
    };
    QHash<qint64, Group> groups;
    quint64 total = 0;
    for (const WorktreeStorage &worktree : filtered(worktrees, isOutermost)) {
        total += *worktree.bytes;
        for (const SharedFiles &shared : worktree.sharedFiles) {
            Group &group = groups[shared.group];
            group = {shared.bytes, group.holders + 1, group.links + shared.links, shared.allLinks};
        }
    }
    for (const Group &group : std::as_const(groups)) {
        const quint64 counted = group.bytes * quint64(group.holders);
        const quint64 freed = group.links >= group.allLinks ? group.bytes : 0;
        total = total - std::min(total, counted) + freed;
    }
    return total;
}
