#include "AppFixture.h"
#include "app/SidebarModel.h"
#include "app/SidebarRow.h"
#include "base/Lists.h"
#include "kit/MadeUp.h"

using testing::ElementsAre;

namespace {

class Sidebar : public AppFixture
{
protected:
    /// "app1" to "app8" with one worktree each, and "zoo" with two.
    static QList<ProjectSnapshot> nineProjects()
    {
        QList<ProjectSnapshot> projects;
        for (const int number : {10, 2, 3, 4, 5, 6, 1, 20})
            projects << MadeUp::project(u"app%1"_s.arg(number));
        return projects << MadeUp::project(u"zoo"_s, {MadeUp::worktree(u"cage"_s)});
    }

    QString projectsFor(const SidebarChoice &choice)
    {
        const SidebarModel model = sidebarModel(state(), choice);
        return (mapped(model.projects, &SidebarRowModel::title) << model.toggleTitle).join(u' ');
    }

    QStringList figures() { return mapped(sidebarModel(state(), {}).sections, &SidebarRowModel::trailing); }

    QStringList selected() const
    {
        return mapped(filtered(sidebar()->findChildren<SidebarRow *>(), &SidebarRow::isChecked), &SidebarRow::text);
    }
};

} // namespace

TEST_F(Sidebar, ListsTheSixBusiestProjectsAndTheFilteredOne)
{
    show({.projects = nineProjects()});
    EXPECT_EQ(projectsFor({}), u"zoo app1 app2 app3 app4 app5 3 more"_s);
    EXPECT_EQ(projectsFor({.projectFilter = u"app2"_s}), projectsFor({}));
    EXPECT_EQ(projectsFor({.projectFilter = u"gone"_s}), projectsFor({}));
    EXPECT_EQ(projectsFor({.projectFilter = u"app20"_s}), u"zoo app1 app2 app3 app4 app5 app20 3 more"_s);
    EXPECT_EQ(projectsFor({.showsAllProjects = true}), u"zoo app1 app2 app3 app4 app5 app6 app10 app20 Show fewer"_s);

    show({.projects = nineProjects().mid(0, 6)});
    EXPECT_EQ(sidebarModel(state(), {}).toggleTitle, QString());
}

TEST_F(Sidebar, CountsPausedRowsAsRunningAndLeavesToolStorageOutOfDisk)
{
    EXPECT_THAT(figures(), ElementsAre(QString(), u"0"_s, u"0"_s, QString()));

    const WorktreeSnapshot paused = MadeUp::worktree(u"paused"_s);
    ProjectSnapshot shop = MadeUp::project(u"shop"_s, {paused, MadeUp::mergedWorktree(u"done"_s)});
    shop.containers = {MadeUp::container(u"shop"_s, u"db"_s, paused.path)};
    shop.containers[0].isPausedObserved = true;
    shop.listeners = {MadeUp::server(4711, 3000, u"/elsewhere"_s)};
    show({.projects = {shop}});
    EXPECT_THAT(figures(), ElementsAre(u"1"_s, u"2"_s, u"3"_s, QString()));

    constexpr quint64 megabyte = 1 << 20;
    state().diskScan.set(DiskScanResult{.caches = {{.path = u"/a"_s, .bytes = megabyte}},
                                        .agentSpaces = {{.path = u"/b"_s, .bytes = 2 * megabyte}},
                                        .artifacts = {{.path = u"/c"_s, .bytes = 4 * megabyte}},
                                        .toolCaches = {{.path = u"/d"_s, .bytes = 8 * megabyte}},
                                        .olderVersions = {{.path = u"/e"_s, .bytes = 16 * megabyte}}});
    EXPECT_EQ(figures().last(), u"7 MB"_s);
}

TEST_F(Sidebar, CallsWhatIsUnderHalfAMegabyteUnder1MBAsThePagesDo)
{
    const WorktreeSnapshot done = MadeUp::mergedWorktree(u"done"_s);
    show({.projects = {MadeUp::project(u"shop"_s, {done})}});
    // A finished worktree of a few files, and a small package's cache: neither is nothing.
    state().diskScan.set(
        DiskScanResult{.caches = {{.path = u"/a"_s, .bytes = 300'000}}, .rootSizes = {{done.path, 24'576}}});

    EXPECT_THAT(figures(), ElementsAre(u"under 1 MB"_s, u"0"_s, u"2"_s, u"under 1 MB"_s));
}

TEST_F(Sidebar, AProjectNarrowsThePageAndLeavesOnlySmartScan)
{
    show({.projects = nineProjects()});
    launch();
    EXPECT_THAT(selected(), ElementsAre(u"Smart Scan"_s));

    click(sidebar(), u"zoo"_s);
    EXPECT_THAT(selected(), ElementsAre(u"Worktrees"_s, u"zoo"_s));
    click(sidebar(), u"Disk"_s);
    click(sidebar(), u"app1"_s);
    EXPECT_THAT(selected(), ElementsAre(u"Disk"_s, u"app1"_s));
    EXPECT_EQ(window()->projectFilter().name(), u"app1"_s);
    click(sidebar(), u"app1"_s);
    EXPECT_THAT(selected(), ElementsAre(u"Disk"_s));
    EXPECT_FALSE(showsText(sidebar(), u"Show all"_s));

    window()->projectFilter().set(u"gone"_s);
    click(sidebar(), u"Show all"_s);
    EXPECT_FALSE(window()->projectFilter().name());
    click(sidebar(), u"3 more"_s);
    EXPECT_TRUE(waitUntil([&] { return showsText(sidebar(), u"app20"_s); }));
}

TEST_F(Sidebar, ALongNameStaysLiteralAndWidensNothing)
{
    const QString name = u"<b>&amp "_s + QString(200, u'w');
    show({.projects = {MadeUp::project(name)}});
    launch();
    window()->resize(1, 1);
    const QWidget *row = findWidget(sidebar(), name);
    ASSERT_TRUE(row);
    EXPECT_EQ(window()->size(), DashboardView::smallestSize);
    EXPECT_EQ(row->width(), 200);
    EXPECT_THAT(toolTipOf(row), Says(u"Show only "_s + name));
}
