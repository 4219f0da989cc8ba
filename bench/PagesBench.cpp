#include "Measure.h"
#include "app/DashboardModel.h"
#include "app/DashboardView.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/monitor/MonitorScreen.h"
#include "ui/worktrees/WorktreesScreen.h"
#include "ui/worktrees/smartscan/SmartScanScreen.h"

#include <QTest>

namespace {

constexpr int fewWorktrees = 20;
constexpr int manyWorktrees = 400;
constexpr int worktreesPerProject = 5;
constexpr int cachesPerWorktree = 13;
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

DiskScanResult madeUpDisk(const QList<WorkspaceRow> &rows)
{
    DiskScanResult disk;
    for (const WorkspaceRow &row : rows) {
        disk.rootSizes.insert(row.path(), 300 << 20);
        for (int number = 0; number < cachesPerWorktree; ++number) {
            disk.caches.append(
                {.path = row.path() + u"/package-%1/dist"_s.arg(number), .rootPath = row.path(), .bytes = 4096});
        }
    }
    return disk;
}

/// A store of its own.
class StoreRig : public StoreFixture
{
public:
    StoreRig(int worktreeCount, int mostServers) : m_found(madeUpWorkspace(worktreeCount, mostServers))
    {
        show(m_found);
        publish(state().diskScan, madeUpDisk(state().rows()));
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
};

/// With a window that shows one page alone.
template<typename Page>
class PageRig : public StoreRig
{
public:
    using StoreRig::StoreRig;

    /// Builds the page anew, as the main window does, up to its first painting.
    void switchToPage()
    {
        delete std::exchange(m_page, new Page(m_window.pageContext()));
        m_page->setParent(&m_window);
        m_page->setGeometry(m_window.rect());
        m_page->show();
        settleEvents();
    }

private:
    PageHost<Page> m_window{state()};
    Page *m_page = m_window.page();
};

void measureTicks(const QByteArray &name, StoreRig &few, StoreRig &many)
{
    const QList<double> ticks = medianMilliseconds(
        {[&] { few.rest(); }, [&] { few.tick(); }, [&] { many.rest(); }, [&] { many.tick(); }}, rounds);
    reportRatio(QByteArray(name + ": tick, 400 worktrees against 20").constData(), ticks[3], ticks[1], bar);
}

/// `prepare` brings each store to the state that the page is to show.
template<typename Page>
void measurePage(const QByteArray &name, int mostServers, const std::function<void(AppState &)> &prepare = {})
{
    PageRig<Page> few(fewWorktrees, mostServers);
    PageRig<Page> many(manyWorktrees, mostServers);
    if (prepare) {
        prepare(few.state());
        prepare(many.state());
    }
    const QList<double> switches =
        medianMilliseconds({[&] { few.switchToPage(); }, [&] { many.switchToPage(); }}, rounds);
    reportRatio(QByteArray(name + ": switch, 400 worktrees against 20").constData(), switches[1], switches[0], bar);
    measureTicks(name, few, many);
}

} // namespace

TEST(Pages, TheRunningPageCostsAboutTheSameHoweverManyWorktreesThereAre)
{
    measurePage<MonitorScreen>("Running, 10 servers", 10);
    measurePage<MonitorScreen>("Running, a server in each", manyWorktrees);
}

TEST(Pages, TheWorktreesPageCostsAboutTheSameHoweverManyWorktreesThereAre)
{
    measurePage<WorktreesScreen>("Worktrees, 10 servers", 10);

    // The sidebar asks for the cleanup plan after every tick.
    StoreRig few(fewWorktrees, 10);
    StoreRig many(manyWorktrees, 10);
    DashboardView fewWindow(few.state(), {}, AppSection::worktrees);
    DashboardView manyWindow(many.state(), {}, AppSection::worktrees);
    showWindow(fewWindow, DashboardView::defaultSize);
    showWindow(manyWindow, DashboardView::defaultSize);
    measureTicks("Worktrees in the main window", few, many);
}

TEST(Pages, TheSmartScanResultsCostAboutTheSameHoweverManyWorktreesThereAre)
{
    measurePage<SmartScanScreen>("Smart Scan results, 10 servers", 10,
                                 [](AppState &state) { state.showSmartScanResults(); });
}

/// From the click on a page in the sidebar to the first painting of the window, through the crossing's picture of the
/// leaving page. A page is made the first time it shows, and brought up to date each time after.
TEST(Pages, TheMainWindowPaintsTheNextPageWithinAFrame)
{
    constexpr double frameMilliseconds = 16;
    for (const int worktreeCount : {200, 400}) {
        StoreRig rig(worktreeCount, 10);
        const auto showSection = [](DashboardView &window, AppSection section) {
            return [&window, section] {
                window.showSection(section);
                QCoreApplication::sendPostedEvents();
            };
        };
        const auto report = [&](const QList<AppSection> &sections, const QList<double> &times, const QString &when) {
            for (qsizetype index = 0; index < sections.size(); ++index) {
                const QString what = u"%1, %2 worktrees, %3"_s.arg(sectionTitle(rig.state(), sections[index]))
                                         .arg(worktreeCount)
                                         .arg(when);
                reportRatio(qPrintable(what), times[2 * index + 1], frameMilliseconds, 1);
            }
        };

        // A new window for each round, so that each page is made.
        const QList firstSections = {AppSection::monitor, AppSection::worktrees, AppSection::disk};
        std::optional<DashboardView> fresh;
        QList<std::function<void()>> steps;
        for (const AppSection section : firstSections) {
            steps << [&, section] {
                rig.rest();
                if (section == firstSections.first()) {
                    fresh.emplace(rig.state(), AppCommands{}, AppSection::smartScan);
                    showWindow(*fresh, DashboardView::defaultSize);
                }
            };
            steps << [&, section] { showSection(*fresh, section)(); };
        }
        report(firstSections, medianMilliseconds(steps), u"made"_s);
        fresh.reset();

        DashboardView window(rig.state(), {}, AppSection::smartScan);
        showWindow(window, DashboardView::defaultSize);
        const QList sections = {AppSection::monitor, AppSection::worktrees, AppSection::disk, AppSection::smartScan};
        steps.clear();
        for (const AppSection section : sections)
            steps << [&rig] { rig.rest(); } << showSection(window, section);
        report(sections, medianMilliseconds(steps), u"kept"_s);
    }
}
