#include "Measure.h"
#include "kit/MadeUp.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/disk/DiskScreen.h"

#include <QAbstractButton>

namespace {

constexpr int projectCount = 20;

/// A store whose disk scan holds so many items: three caches to each artifact and each older version.
class FullDisk : public StoreFixture
{
public:
    explicit FullDisk(int itemCount)
    {
        SnapshotScanResult snapshot;
        for (int number = 0; number < projectCount; ++number)
            snapshot.projects << MadeUp::project(u"project-%1"_s.arg(number));
        show(snapshot);

        DiskScanResult scan;
        for (int number = 0; number < itemCount; ++number)
            addItem(scan, snapshot.projects[number % projectCount], number);
        state().diskScan.set(scan);
    }

private:
    void TestBody() override {}

    void addItem(DiskScanResult &scan, const ProjectSnapshot &project, int number)
    {
        const QString name = u"packages/part-%1/dist"_s.arg(number);
        const QString path = project.rootPath + u'/' + name;
        const quint64 bytes = quint64(number + 1) << 20;
        const QDateTime modifiedAt = state().now().addDays(-number % 30);
        if (number % 5 < 3) {
            scan.caches << CacheDirItem{path, name, project.name, u"main"_s, project.rootPath, bytes};
        } else if (number % 5 == 3) {
            scan.artifacts << ArtifactItem{
                path, name, name, project.name, ArtifactCategory::video, project.rootPath, bytes, modifiedAt, 1, true};
        } else {
            scan.olderVersions << OlderVersionItem{path,  name,       name,       project.name, project.rootPath,
                                                   bytes, modifiedAt, u"final"_s, modifiedAt};
        }
    }
};

/// A window in which the page is opened again and again.
class Stage : public PageWindow
{
public:
    explicit Stage(AppState &state) : PageWindow(state) { showWindow(*this, PageHost<DiskScreen>::defaultSize); }

    /// From nothing to the painted page, and away again.
    void showSection(AppSection) override
    {
        DiskScreen page(pageContext());
        page.setParent(this);
        page.setGeometry(rect());
        page.show();
        settleEvents();
    }
};

/// An open page with all its caches ticked, which is the most that a tick can have to add up.
class TickedPage
{
public:
    explicit TickedPage(FullDisk &disk) : m_window(disk.state())
    {
        click(&m_window, u"Select all"_s);
        m_row = findButton(&m_window, u"packages/part-1/dist"_s);
    }

    /// Off and on again, each painted.
    void tick()
    {
        for (int time = 0; time < 2; ++time) {
            m_row->click();
            settleEvents();
        }
    }

private:
    PageHost<DiskScreen> m_window;
    QAbstractButton *m_row = nullptr;
};

} // namespace

TEST(DiskPage, CostsLittleMoreWithThousandsOfItems)
{
    FullDisk few(100);
    FullDisk many(5000);
    Stage shortStage(few.state());
    Stage longStage(many.state());
    const QList<double> opening = medianMilliseconds(
        {[&] { shortStage.showSection(AppSection::disk); }, [&] { longStage.showSection(AppSection::disk); }}, 21);
    reportRatio("opening the Disk page, 5,000 items against 100", opening[1], opening[0], 3);

    TickedPage shortPage(few);
    TickedPage longPage(many);
    const QList<double> ticking = medianMilliseconds({[&] { shortPage.tick(); }, [&] { longPage.tick(); }}, 41);
    reportRatio("ticking an item, 5,000 items against 100", ticking[1], ticking[0], 3);
}
