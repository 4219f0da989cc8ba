#include "kit/store/StoreFixture.h"

using LeftoversScan = StoreFixture;

TEST_F(LeftoversScan, FollowsAScanOnceAMinuteUnlessForced)
{
    const Gate scans;
    options.operations.leftoversOperation = [scans](const QDateTime &now) {
        scans.pass();
        return LeftoversReport{.scannedAt = now, .orphans = QList<OrphanProcess>(scans.arrivals())};
    };
    const auto publishes = [&](int scan) {
        return waitUntil([&] { return state().leftovers() && state().leftovers()->orphans.size() == scan; });
    };

    show({});
    state().refreshLeftovers(AppState::Rescan::forced);
    ASSERT_TRUE(publishes(1));

    show({});
    EXPECT_FALSE(state().isScanningLeftovers());
    advance(61s);
    show({});
    ASSERT_TRUE(publishes(2));

    state().refreshLeftovers(AppState::Rescan::forced);
    ASSERT_TRUE(publishes(3));
}
