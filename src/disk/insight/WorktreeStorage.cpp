#include "disk/insight/WorktreeStorage.h"

#include "base/Lists.h"
#include "base/Literals.h"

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
    return summed(worktrees, [](const WorktreeStorage &worktree) { return worktree.bytes.value_or(0); });
}
