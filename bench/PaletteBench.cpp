#include "Measure.h"
#include "app/palette/CommandPalette.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/Widgets.h"

#include <QLineEdit>

namespace {

constexpr int worktreesPerProject = 10;

/// An open palette on a workspace of this size.
class TypedPalette : public StoreFixture
{
public:
    TypedPalette(int worktreeCount, int diskItemCount)
    {
        SnapshotScanResult found;
        for (int index = 0; index < worktreeCount; ++index) {
            if (index % worktreesPerProject == 0)
                found.projects << MadeUp::project(u"shop-%1"_s.arg(index));
            else
                found.projects.last().worktrees << MadeUp::worktree(u"feature/login-%1"_s.arg(index));
        }
        show(found);
        DiskScanResult disk;
        while (disk.caches.size() < diskItemCount) {
            disk.caches.append({.path = u"/home/me/code/shop/feature-%1/node_modules"_s.arg(disk.caches.size()),
                                .name = u"node_modules"_s,
                                .projectName = u"shop"_s});
        }
        state().diskScan.set(disk);
        showWindow(m_window, {1280, 820});
        (new CommandPalette(state(), {}))->present(&m_window);
    }

    /// Each query replaces the results of the one before: most match everything, and the last nothing.
    void typeNext()
    {
        static const QStringList queries = {u"e"_s, u"login-1"_s, u"shop"_s, u"modules"_s, u"eeee"_s};
        m_window.findChild<QLineEdit *>()->setText(queries.at(m_typed++ % queries.size()));
        settleEvents();
    }

private:
    void TestBody() override {}

    QWidget m_window;
    qsizetype m_typed = 0;
};

} // namespace

TEST(Palette, AKeyCostsAboutTheSameInALargeWorkspace)
{
    TypedPalette small(20, 50);
    TypedPalette large(400, 5000);
    const QList<double> times = medianMilliseconds({[&] { small.typeNext(); }, [&] { large.typeNext(); }}, 100);
    reportRatio("palette key, 400 worktrees and 5,000 disk items against 20 and 50", times[1], times[0], 2);
}
