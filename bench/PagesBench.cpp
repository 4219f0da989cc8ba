#include "Measure.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/monitor/MonitorScreen.h"

#include <QTest>

namespace {

constexpr int fewWorktrees = 20;
constexpr int manyWorktrees = 400;
constexpr int worktreesPerProject = 5;
constexpr double bar = 2;
constexpr int rounds = 11;
constexpr int longestAnimationMilliseconds = 450;

/// Projects of a main checkout and worktrees that are pushed, merged, unpushed and dirty. The first run a server each.
SnapshotScanResult madeUpWorkspace(int worktreeCount, int mostServers)
{
    SnapshotScanResult found;
    for (int servers = 0; found.projects.size() < worktreeCount / worktreesPerProject;) {
        const QString name = u"project-%1"_s.arg(found.projects.size());
        WorktreeSnapshot unpushed = MadeUp::worktree(name + u"-unpushed"_s);
        unpushed.unpushedCommitCount = 2;
        WorktreeSnapshot dirty = MadeUp::mergedWorktree(name + u"-dirty"_s);
        dirty.isDirty = true;
        dirty.dirtyFileCount = 1;
        dirty.dirtyEntries = {{u"notes.txt"_s}};
        ProjectSnapshot project = MadeUp::project(
            name,
            {MadeUp::worktree(name + u"-pushed"_s), MadeUp::mergedWorktree(name + u"-merged"_s), unpushed, dirty});
        for (const WorktreeSnapshot &worktree : std::as_const(project.worktrees)) {
            if (servers++ < mostServers)
                project.listeners << MadeUp::server(1000 + servers, 3000 + servers, worktree.path, 200. / servers);
        }
        found.projects << project;
    }
    return found;
}

/// A store of its own, and a window that shows one of its pages.
template<typename Page>
class PageRig : private StoreFixture
{
public:
    PageRig(int worktreeCount, int mostServers) : m_found(madeUpWorkspace(worktreeCount, mostServers))
    {
        show(m_found);
        m_page = m_window.page();
    }

    /// Builds the page anew, as the main window does, up to its first painting.
    void switchToPage()
    {
        delete std::exchange(m_page, new Page(m_window.pageContext()));
        m_page->setParent(&m_window);
        m_page->setGeometry(m_window.rect());
        m_page->show();
        settleEvents();
    }

    /// From the store's asking for new figures to their being painted.
    void tick()
    {
        tickUsage();
        settleEvents();
    }

    /// Lets the animations end, and changes every figure that the next tick will find.
    void rest()
    {
        QTest::qWait(longestAnimationMilliseconds);
        for (ProjectSnapshot &project : m_found.projects) {
            for (ProcessListener &server : project.listeners) {
                server.cpuPercent += 1;
                server.residentMemoryBytes += 1 << 20;
            }
        }
        setMachine(m_found);
    }

private:
    void TestBody() override {}

    SnapshotScanResult m_found;
    PageHost<Page> m_window{state()};
    Page *m_page = nullptr;
};

template<typename Page>
void measurePage(const QByteArray &name, int mostServers)
{
    PageRig<Page> few(fewWorktrees, mostServers);
    PageRig<Page> many(manyWorktrees, mostServers);
    const QList<double> switches =
        medianMilliseconds({[&] { few.switchToPage(); }, [&] { many.switchToPage(); }}, rounds);
    reportRatio(QByteArray(name + ": switch, 400 worktrees against 20").constData(), switches[1], switches[0], bar);
    const QList<double> ticks = medianMilliseconds(
        {[&] { few.rest(); }, [&] { few.tick(); }, [&] { many.rest(); }, [&] { many.tick(); }}, rounds);
    reportRatio(QByteArray(name + ": tick, 400 worktrees against 20").constData(), ticks[3], ticks[1], bar);
}

} // namespace

TEST(Pages, TheRunningPageCostsAboutTheSameHoweverManyWorktreesThereAre)
{
    measurePage<MonitorScreen>("Running, 10 servers", 10);
    measurePage<MonitorScreen>("Running, a server in each", manyWorktrees);
}
