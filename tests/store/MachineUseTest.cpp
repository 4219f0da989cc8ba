#include "cleanup/DiskGrader.h"
#include "kit/store/StoreFixture.h"

namespace {

/// A store that scans only when asked, on a machine where one program after another runs from the shop.
class RecentMachineUse : public StoreFixture
{
protected:
    RecentMachineUse()
    {
        options.operations.machineUseOperation = [readings = readings, user = user, path = shop.rootPath] {
            readings->with([](int &count) { ++count; });
            return MachineUse{.users = FirstUsers({{.name = user->value(), .folder = path}})};
        };
        state().settings.edit([](AppSettings &settings) { settings.refreshIntervalSeconds = 0; });
        setMachine({{shop}});
        state().apply({{shop}});
    }

    QString grade()
    {
        return state().diskGrader().verdict(OlderVersionItem{.rootPath = shop.rootPath}).reason.section(u' ', 0, 0);
    }

    const ProjectSnapshot shop = MadeUp::project(u"shop"_s);
    const std::shared_ptr<Locked<int>> readings = std::make_shared<Locked<int>>(0);
    const std::shared_ptr<Locked<QString>> user = std::make_shared<Locked<QString>>(u"node"_s);
};

TEST_F(RecentMachineUse, GradesFromAReadingAtMostHalfAMinuteOldWithoutAScan)
{
    // The scan's own reading comes first.
    const quint64 scanned = state().verdictVersion();
    ASSERT_TRUE(waitUntil([&] { return state().verdictVersion() != scanned; }));
    ASSERT_EQ(grade(), u"node");
    ASSERT_EQ(readings->value(), 1);
    user->with([](QString &name) { name = u"python3"_s; });

    advance(29s);
    EXPECT_EQ(grade(), u"node");
    QCoreApplication::processEvents();
    EXPECT_EQ(readings->value(), 1);

    // The grade of the moment keeps the reading at hand, and many asks start one reading.
    advance(2s);
    const quint64 version = state().verdictVersion();
    for (int ask = 0; ask < 5; ++ask)
        EXPECT_EQ(grade(), u"node");
    EXPECT_TRUE(waitUntil([&] { return state().verdictVersion() != version; }));
    EXPECT_EQ(readings->value(), 2);
    EXPECT_EQ(grade(), u"python3");
}

} // namespace
