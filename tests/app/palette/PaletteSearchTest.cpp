#include "app/palette/PaletteSearch.h"

#include "kit/store/StoreFixture.h"

#include <gmock/gmock.h>

namespace {

class PaletteSearchTest : public StoreFixture
{
protected:
    /// The results of one group, each by the end of its id.
    QString found(const QString &query, const QString &title)
    {
        if (!m_search)
            m_search.emplace(state(), PaletteHost());
        const QList<ResultGroup> groups = m_search->groups(query);
        const ResultGroup *group = findBy(groups, &ResultGroup::title, title);
        const auto name = [](const PaletteResult &result) { return result.id().section(u':', 1).section(u'/', -1); };
        return group ? mapped(group->items, name).join(u' ') : QString();
    }

private:
    std::optional<PaletteSearch> m_search;
};

} // namespace

TEST(PaletteQuery, PrefersTheStartOfAFieldOrOfAWord)
{
    using enum PaletteQuery::Score;
    const SearchFields fields({u"Feature/login-form"_s, u"reshop shop"_s, u"/a/b-c"_s});
    const std::pair<QString, std::optional<PaletteQuery::Score>> cases[] = {
        {u" LOGIN\t"_s, atStart}, {u"form"_s, atStart},     {u"feature/log"_s, atStart}, {u"shop"_s, atStart},
        {u"/a/b"_s, atStart},     {u"login-f"_s, anywhere}, {u"gin"_s, anywhere},        {u"  "_s, anywhere},
        {u"form reshop"_s, {}},   {u"formreshop"_s, {}},
    };
    for (const auto &[query, score] : cases)
        EXPECT_EQ(PaletteQuery(query).rank(fields), score) << qPrintable(query);
}

TEST_F(PaletteSearchTest, OrdersWorktreesByScoreThenRunningThenIdleTime)
{
    QList<WorktreeSnapshot> trees =
        mapped(QStringList{u"x+"_s, u"+unknown"_s, u"+old"_s, u"+fresh"_s, u"+running"_s}, MadeUp::worktree);
    trees[0].lastActivity = trees[3].lastActivity = state().now();
    trees[1].lastActivity.reset();
    ProjectSnapshot shop = MadeUp::project(u"shop"_s, trees);
    shop.listeners = {MadeUp::server(5000, 3000, trees[0].path), MadeUp::server(5001, 3001, trees[4].path)};
    show({.projects = {shop}});

    EXPECT_EQ(found(u"+"_s, u"Worktrees"_s), u"+running +fresh +old +unknown x+"_s);
    EXPECT_EQ(found(u" "_s, u"Running now"_s), u"x+ +running"_s);
    EXPECT_EQ(found(u" "_s, u"Projects"_s), QString());
}

TEST_F(PaletteSearchTest, ListsTheBestDiskItemsOfTheCurrentScan)
{
    DiskScanResult scan;
    while (scan.caches.size() < 7)
        scan.caches.append({.path = u"/p/c%1"_s.arg(scan.caches.size()), .name = u"redist"_s});
    scan.artifacts = {{.path = u"/p/film"_s, .name = u"dist.mov"_s}};
    state().diskScan.set(scan);
    EXPECT_EQ(found(u"dist"_s, u"Disk"_s), u"film c0 c1 c2 c3 c4"_s);

    state().diskScan.edit([](auto &current) { current->caches.resize(1); });
    EXPECT_EQ(found(u"dist"_s, u"Disk"_s), u"film c0"_s);
}

TEST_F(PaletteSearchTest, OffersOnlyActionsThatTheStoreWouldTake)
{
    ProjectSnapshot shop = MadeUp::project(u"shop"_s);
    shop.listeners = {MadeUp::server(5000, 3000, shop.rootPath)};
    show({.projects = {shop}});
    PauseRegistry receipts;
    receipts.processes.resize(1);
    publish(state().pauseRegistry, receipts);
    EXPECT_EQ(found(u"SCAN"_s, u"Actions"_s), u"smartscan scan rescan"_s);
    EXPECT_EQ(found(u"pause"_s, u"Actions"_s), u"pause-all resume-all"_s);

    const auto guard = state().holdMutation(u"Cleaning"_s);
    EXPECT_EQ(found({}, u"Actions"_s), u"smartscan scan monitor disk worktrees settings"_s);
}
