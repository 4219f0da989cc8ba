#include "Measure.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/common/ScrollPage.h"
#include "ui/worktrees/smartscan/SmartScanScreen.h"

#include <QAbstractButton>
#include <QScrollBar>

namespace {

/// The results page with one category open and all of its items listed.
class OpenCategory : public StoreFixture
{
public:
    explicit OpenCategory(int count) : m_window(stateWithCaches(count))
    {
        click(&m_window, u"Caches and scratch"_s);
        const QString showAll = u"Show all %1"_s.arg(count);
        EXPECT_TRUE(waitUntil([&] {
            m_bar->setValue(m_bar->maximum());
            return findButton(&m_window, showAll) != nullptr;
        }));
        findButton(&m_window, showAll)->click();
    }

    void toggleFirstItem()
    {
        m_bar->setValue(0);
        click(&m_window, u"app0/target"_s);
    }

    void scroll()
    {
        m_bar->setValue(++m_turns % 2 * m_bar->maximum());
        settleEvents();
    }

private:
    void TestBody() override {}

    AppState &stateWithCaches(int count)
    {
        const ProjectSnapshot shop = MadeUp::project(u"shop"_s);
        DiskScanResult found;
        for (int number = 0; number < count; ++number) {
            const QString name = u"app%1/target"_s.arg(number);
            found.caches.append({shop.rootPath + u'/' + name, name, shop.name, shop.rootPath, shop.rootPath, 1 << 20});
        }
        show({.projects = {shop}});
        state().diskScan.set(found);
        state().showSmartScanResults();
        return state();
    }

    PageHost<SmartScanScreen> m_window;
    QScrollBar *m_bar = m_window.findChild<ScrollPage *>()->verticalScrollBar();
    int m_turns = 0;
};

} // namespace

TEST(SmartScan, ACategoryOfThousandsStaysQuick)
{
    OpenCategory few(50);
    OpenCategory thousands(3000);
    const QList<double> scrolls = medianMilliseconds({[&] { few.scroll(); }, [&] { thousands.scroll(); }}, 41);
    const QList<double> clicks =
        medianMilliseconds({[&] { few.toggleFirstItem(); }, [&] { thousands.toggleFirstItem(); }}, 41);
    reportRatio("Smart Scan scroll, 3,000 items against 50", scrolls[1], scrolls[0], 2);
    reportRatio("Smart Scan click on an item, 3,000 items against 50", clicks[1], clicks[0], 6);
}
