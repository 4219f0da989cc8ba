#include "ui/worktrees/WorktreeSort.h"

#include "base/Text.h"
#include "model/WorkspaceRow.h"
#include "ui/worktrees/DiskFacts.h"

#include <algorithm>
#include <limits>

namespace {

std::pair<bool, qint64> activityRank(const WorkspaceRow &row)
{
    return {!row.worktree->isMainCheckout, row.gitIdleMinutes().value_or(std::numeric_limits<qint64>::max())};
}

} // namespace

QString sortTitle(WorktreeSort sort)
{
    switch (sort) {
    case WorktreeSort::activity:
        return u"Last activity"_s;
    case WorktreeSort::name:
        return u"Name"_s;
    case WorktreeSort::size:
        return u"Size on disk"_s;
    }
    Q_UNREACHABLE();
}

void sortPositions(QList<qsizetype> &positions, const QList<WorkspaceRow> &rows, WorktreeSort sort,
                   const DiskFacts &disk)
{
    const auto sortBy = [&](auto comesBefore, auto key) {
        std::ranges::stable_sort(positions, comesBefore, [&](qsizetype position) { return key(rows.at(position)); });
    };
    switch (sort) {
    case WorktreeSort::activity:
        return sortBy(std::less(), activityRank);
    case WorktreeSort::name:
        return sortBy(naturalLess, std::mem_fn(&WorkspaceRow::displayName));
    case WorktreeSort::size:
        return sortBy(std::greater(), [&](const WorkspaceRow &row) { return disk.size(row.path()).value_or(0); });
    }
}
