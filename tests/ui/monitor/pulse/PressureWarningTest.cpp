#include "ui/monitor/pulse/PressureWarning.h"

#include "kit/store/StoreFixture.h"
#include "kit/ui/Widgets.h"
#include "ui/common/Layout.h"
#include "ui/monitor/pulse/PressureNotice.h"

using PressureWarningTest = StoreFixture;

TEST(PressureNotice, NeedsABusyMachineThatTheProjectsDoNotExplain)
{
    const struct {
        double total, owned, agents;
        std::optional<bool> isAgentDriven;
    } cases[] = {{299, 0, 0, {}},     {300, 75, 0, {}},     {300, 74.9, 104, false},
                 {300, 0, 105, true}, {1000, 0, 120, true}, {1000, 0, 119, false}};
    for (const auto &[total, owned, agents, isAgentDriven] : cases) {
        const auto notice = pressureNotice(SystemPressure{.totalCPU = total, .agentDrivenCPU = agents}, owned);
        EXPECT_EQ(notice ? std::optional(notice->isAgentDriven) : std::nullopt, isAgentDriven)
            << total << ' ' << owned << ' ' << agents;
    }
}

TEST_F(PressureWarningTest, ComesAndGoesWithTheLoadAndSoDoItsTips)
{
    QWidget window;
    vStack(0, {new PressureWarning(state())}).into(&window);
    showWindow(window);
    EXPECT_EQ(visibleTexts(&window), QStringList());

    SystemPressure pressure{
        .totalCPU = 412.4,
        .top = {{u"cc"_s, 300, 0, u"claude"_s}, {u"b"_s, 10}, {u"c"_s, 9.96}, {u"d"_s, 2}, {u"e"_s, 1}}};
    publish(state().systemPressure, pressure);
    EXPECT_TRUE(showsText(&window, u"not because of your worktrees (412% system-wide, 0.0% yours)"_s));
    EXPECT_TRUE(findWidget(&window, u"cc 300% (claude) · b 10% · c 10.0% · d 2.0%"_s));
    click(&window, u"What can I do about this?"_s);
    EXPECT_TRUE(showsText(&window, u"The apps listed"_s));

    pressure.agentDrivenCPU = 300;
    publish(state().systemPressure, pressure);
    EXPECT_TRUE(showsText(&window, u"This load comes from your agent chats."_s));
    EXPECT_FALSE(showsText(&window, u"The apps listed"_s));

    publish(state().systemPressure, std::nullopt);
    EXPECT_EQ(visibleTexts(&window), QStringList());
}
