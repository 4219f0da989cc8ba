#include "base/Files.h"
#include "kit/store/StoreFixture.h"

using Usage = StoreFixture;

TEST_F(Usage, NeverBringsBackWhatANewerScanNoLongerFinds)
{
    auto shop = MadeUp::project(u"shop"_s);
    const SnapshotScanResult quiet{.projects = {shop}};
    shop.listeners = {MadeUp::server(7, 3000, shop.rootPath)};
    show({.projects = {shop}});
    usageScans.close();
    state().startUsageTickerIfNeeded();
    ASSERT_TRUE(waitUntil([this] { return usageScans.arrivals() == 1; }));

    show(quiet);
    const quint64 version = state().dataVersion();
    bool wasBack = false;
    QObject::connect(&state(), &AppState::changed, [&] { wasBack |= state().snapshot() != quiet; });
    usageScans.open();
    ASSERT_TRUE(waitUntil([&] { return state().dataVersion() > version + 2; }));
    EXPECT_FALSE(wasBack);
}

TEST_F(Usage, AsksDockerEveryThirdTickAndKeepsTheHygieneLog)
{
    const auto tree = MadeUp::mergedWorktree(u"checkout"_s);
    auto shop = MadeUp::project(u"shop"_s, {tree});
    auto spawned = MadeUp::server(7, 3000, tree.path, 200);
    spawned.agentChat = u"claude"_s;
    shop.listeners = {spawned, MadeUp::agentChat(8, shop.rootPath)};
    const auto asked = std::make_shared<Locked<QString>>();
    options.operations.usageOperation = [asked](const SnapshotScanResult &earlier,
                                                SnapshotScanner::ContainerUsage containers) {
        asked->with(
            [&](QString &ticks) { ticks += containers == SnapshotScanner::ContainerUsage::measure ? 'D' : '-'; });
        return UsageRefresh{earlier};
    };
    show({.projects = {shop}});
    EXPECT_EQ(state().hygieneWeek(), std::nullopt);

    state().startUsageTickerIfNeeded();
    ASSERT_TRUE(waitUntil([this] { return entryExists(state().supportFile(HygieneLog::fileName)); }));
    quit();

    EXPECT_EQ(asked->value().left(7), "D--D--D");
    const HygieneWeek week = state().hygieneWeek().value();
    EXPECT_EQ(week.chatPeak, 1);
    EXPECT_EQ(week.spawnPeak, 1);
    EXPECT_EQ(week.runningPeak, 1);
    // Two cores for at least 30 ticks of 5 ms.
    EXPECT_GE(week.orphanedCPUHours * 3600, 0.299);
}

TEST(HygieneLogs, KeepNinetyDaysAndSumUpTheLastSeven)
{
    HygieneLog log;
    const QDate first(2026, 1, 1);
    for (int day = 0; day < 100; ++day) {
        log.record({.day = first.addDays(day), .agentChatPeak = 100 - day, .staleCPUCoreMinutes = 45});
        log.record({.day = first.addDays(day), .spawnPeak = day, .staleCPUCoreMinutes = 15});
    }
    EXPECT_EQ(log.days.size(), 90);
    EXPECT_EQ(log.week(), (HygieneWeek{.chatPeak = 7, .spawnPeak = 99, .orphanedCPUHours = 7}));
    EXPECT_EQ(HygieneLog::decode(log.encode()), log);
}
