// Whether the application is light enough to leave running: its memory, its heap over many ticks, and its first
// paint, each against an empty Qt window in the same run.
#include "Measure.h"
#include "app/DashboardView.h"
#include "base/Files.h"
#include "kit/LargeWorkspace.h"
#include "kit/TestFiles.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/Widgets.h"

#include <QElapsedTimer>
#include <QProcess>

#include <malloc.h>

namespace {

constexpr int repositoryCount = 50;
constexpr int worktreesPerProject = 4;
constexpr int worktreeCount = 200;
constexpr int tickCount = 1000;
/// Long enough to fill the lists of recent figures.
constexpr int warmingTicks = 800;
constexpr int paintRounds = 9;
constexpr double megabyte = 1 << 20;
const QList pages = {AppSection::monitor, AppSection::worktrees, AppSection::disk, AppSection::smartScan};

double residentMegabytes(qint64 pid)
{
    const QByteArray status = readFile(u"/proc/%1/status"_s.arg(pid)).value_or("");
    const qsizetype start = status.indexOf("VmRSS:");
    return status.mid(start + 6, status.indexOf('\n', start) - start - 6).trimmed().split(' ').first().toDouble()
        / 1024;
}

/// Starts a program and waits until it has said the text so often.
class Started : public QProcess
{
public:
    Started(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
    {
        setProcessEnvironment(environment);
        start(program, arguments);
        EXPECT_TRUE(waitForStarted());
    }

    ~Started() override
    {
        kill();
        waitForFinished();
    }

    bool waitToSay(const QByteArray &text, int count)
    {
        return waitUntil(
            [&] {
                m_said += readAllStandardError();
                return m_said.count(text) >= count;
            },
            std::chrono::minutes(3));
    }

private:
    QByteArray m_said;
};

SnapshotScanResult madeUpWorkspace()
{
    SnapshotScanResult found;
    while (found.projects.size() < worktreeCount / worktreesPerProject) {
        const QString name = u"project-%1"_s.arg(found.projects.size());
        ProjectSnapshot project =
            MadeUp::project(name,
                            {MadeUp::worktree(name + u"-pushed"_s), MadeUp::mergedWorktree(name + u"-merged"_s),
                             MadeUp::worktree(name + u"-draft"_s), MadeUp::mergedWorktree(name + u"-done"_s)});
        project.listeners << MadeUp::server(1000 + int(found.projects.size()), 3000 + int(found.projects.size()),
                                            project.worktrees.first().path, 5);
        found.projects << project;
    }
    return found;
}

/// A store of its own, with made-up scans.
class Rig : public StoreFixture
{
private:
    void TestBody() override {}
};

/// Makes and shows a window, and gives the milliseconds until its first paint.
double millisecondsToFirstPaint(const std::function<std::unique_ptr<QWidget>()> &make)
{
    struct PaintWatch : QObject {
        bool eventFilter(QObject *, QEvent *event) override
        {
            hasPainted = hasPainted || event->type() == QEvent::Paint;
            return false;
        }
        bool hasPainted = false;
    } watch;
    QElapsedTimer clock;
    clock.start();
    const std::unique_ptr<QWidget> window = make();
    window->installEventFilter(&watch);
    window->resize(DashboardView::defaultSize);
    window->show();
    EXPECT_TRUE(waitUntil([&] { return watch.hasPainted; }));
    const double milliseconds = double(clock.nsecsElapsed()) / 1e6;
    window->removeEventFilter(&watch);
    return milliseconds;
}

} // namespace

TEST(Light, ResidentMemoryAfterEveryPageIsAtMostThreeEmptyWindows)
{
    const AppSettings settings = Workspace().settings();
    buildLargeWorkspace(settings.projectRoots.first(), repositoryCount);
    writeFile(currentHost().places.support + u"/settings.json"_s, settings.encode());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    Started empty(QStringLiteral(EMPTY_WINDOW), {}, environment);
    ASSERT_TRUE(empty.waitToSay("painted", 1));
    // Each page twice, so that the second visit finds the scan's findings.
    environment.insert(u"TESSARUNE_CYCLE"_s, u"1"_s);
    Started application(QStringLiteral(TESSARUNE), {}, environment);
    ASSERT_TRUE(application.waitToSay("CYCLE", 2 * int(pages.size())));

    reportRatio("Resident memory with 200 worktrees after every page / an empty Qt window",
                residentMegabytes(application.processId()), residentMegabytes(empty.processId()), 3, "MB");
}

TEST(Light, TheHeapDoesNotGrowOverAThousandTicks)
{
    Rig rig;
    SnapshotScanResult found = madeUpWorkspace();
    rig.show(found);
    DashboardView window(rig.state(), {}, AppSection::smartScan);
    showWindow(window, DashboardView::defaultSize);
    const auto tick = [&](int number) {
        if (number % 4 == 0) {
            for (ProjectSnapshot &project : found.projects)
                project.listeners.first().cpuPercent = double(number % 97);
            rig.setMachine(found);
        }
        window.showSection(pages[number % pages.size()]);
        rig.tickUsage();
        settleEvents();
    };
    for (int number = 0; number < warmingTicks; ++number)
        tick(number);
    const double before = double(mallinfo2().uordblks) / megabyte;
    // Both figures are taken on the same page.
    for (int number = warmingTicks; number < warmingTicks + tickCount; ++number)
        tick(number);
    const double after = double(mallinfo2().uordblks) / megabyte;
    reportRatio("The heap after 1,000 more ticks on every page / before them", after, before, 1.02, "MB");
}

TEST(Light, TheFirstPaintWaitsForNoScan)
{
    QList<double> empty;
    QList<double> ours;
    for (int round = 0; round <= paintRounds; ++round) {
        empty << millisecondsToFirstPaint([] { return std::make_unique<QWidget>(); });
        Rig rig;
        rig.setMachine(madeUpWorkspace());
        // The first scan is held up for as long as the window takes.
        rig.fullScans.close();
        ours << millisecondsToFirstPaint(
            [&] { return std::make_unique<DashboardView>(rig.state(), AppCommands{}, AppSection::smartScan); });
        rig.fullScans.open();
        ASSERT_TRUE(rig.settle());
    }
    // The first round loads fonts and styles for both.
    empty.removeFirst();
    ours.removeFirst();
    reportRatio("The main window's first paint, before any scan / an empty Qt window's", median(ours), median(empty),
                3);
}
