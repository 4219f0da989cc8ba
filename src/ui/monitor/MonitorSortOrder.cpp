#include "ui/monitor/MonitorSortOrder.h"

#include "base/Lists.h"
#include "base/Text.h"
#include "platform/UserDefaults.h"

namespace {

constexpr QStringView defaultsKey = u"monitorSortOrder";

struct SortTexts {
    QStringView stored;
    QStringView title;
    QStringView help;
};

/// In the order of the cases.
constexpr SortTexts sortTexts[]{
    {u"load", u"Load", u"Busiest first. Rows move as CPU changes."},
    {u"name", u"Name", u"A to Z by branch. Rows stay put."},
    {u"date", u"Last activity", u"Most recent Git activity first"},
};

const SortTexts &textsOf(MonitorSortOrder order)
{
    return sortTexts[qToUnderlying(order)];
}

/// What a row is compared by, worked out once for each row.
struct SortKey {
    const WorkspaceRow *row = nullptr;
    /// The higher comes first.
    std::pair<bool, double> rank;
    QString name;
};

std::pair<bool, double> rankOf(const WorkspaceRow &row, MonitorSortOrder order)
{
    if (order == MonitorSortOrder::load)
        return {row.isFinishedButRunning(), row.runtime.totalCPUPercent()};
    if (order == MonitorSortOrder::date && row.worktree && row.worktree->lastActivity)
        return {true, double(row.worktree->lastActivity->toMSecsSinceEpoch())};
    return {};
}

bool areInIncreasingOrder(const SortKey &left, const SortKey &right)
{
    if (left.rank != right.rank)
        return left.rank > right.rank;
    if (left.name != right.name)
        return naturalLess(left.name, right.name);
    return left.row->path() < right.row->path();
}

} // namespace

QString sortTitle(MonitorSortOrder order)
{
    return textsOf(order).title.toString();
}

QString sortHelp(MonitorSortOrder order)
{
    return textsOf(order).help.toString();
}

QList<WorkspaceRow> sortedRows(const QList<WorkspaceRow> &rows, MonitorSortOrder order)
{
    QList<SortKey> keys =
        mapped(rows, [&](const WorkspaceRow &row) { return SortKey{&row, rankOf(row, order), row.displayName()}; });
    std::ranges::stable_sort(keys, areInIncreasingOrder);
    return mapped(keys, [](const SortKey &key) { return *key.row; });
}

MonitorSortOrder storedMonitorSortOrder(const Places &places)
{
    const QString stored = userDefaults(places).value(defaultsKey).toString();
    for (const MonitorSortOrder order : allMonitorSortOrders) {
        if (textsOf(order).stored == stored)
            return order;
    }
    return MonitorSortOrder::load;
}

void storeMonitorSortOrder(const Places &places, MonitorSortOrder order)
{
    userDefaults(places).setValue(defaultsKey, textsOf(order).stored.toString());
}
