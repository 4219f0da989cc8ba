#include "app/Launch.h"
#include "base/Files.h"
#include "base/Literals.h"
#include "base/Log.h"
#include "kit/DesktopSession.h"
#include "kit/Sandbox.h"
#include "kit/Wait.h"
#include "platform/Host.h"

#include <csignal>

namespace {

class DesktopStart : public testing::Test
{
protected:
    qsizetype logged(const QByteArray &text) const { return readFile(Log::fileURL(logs)).value_or("").count(text); }

    [[nodiscard]] bool waitForLaunches(int count) const
    {
        return waitUntil([&] { return logged("UI launched") == count; });
    }

    const QString logs = linuxHost().places.logs;
    const QString marker = logs + u"/session.active"_s;
};

} // namespace

TEST_F(DesktopStart, EverySignalToEndIsACleanQuit)
{
    int count = 0;
    for (const int number : {SIGTERM, SIGINT, SIGHUP}) {
        Launch application(u"offscreen"_s, {u"MCP"_s, u"-platform"_s, u"none"_s});
        ASSERT_TRUE(waitForLaunches(++count));
        EXPECT_TRUE(entryExists(marker));
        ::kill(pid_t(application.processId()), number);
        EXPECT_TRUE(application.endsCleanly()) << number;
        EXPECT_FALSE(entryExists(marker));
        EXPECT_EQ(logged("session ended cleanly"), count);
    }
}

TEST_F(DesktopStart, ACrashIsNoticedAndLocksNobodyOut)
{
    {
        const Launch crashing;
        ASSERT_TRUE(waitForLaunches(1));
    }
    const Launch next;
    ASSERT_TRUE(waitForLaunches(2));
    EXPECT_EQ(logged("did not exit cleanly"), 1);
    EXPECT_TRUE(Launch().endsCleanly());
}

TEST_F(DesktopStart, OfLaunchesAtTheSameMomentOneStays)
{
    std::array<Launch, 3> launches = {Launch(), Launch(), Launch()};
    ASSERT_TRUE(waitUntil([&] { return std::ranges::count(launches, QProcess::Running, &Launch::state) == 1; }));
    EXPECT_EQ(logged("session started"), 1);
    EXPECT_EQ(logged("session ended"), 0);
}

TEST_F(DesktopStart, ASecondLaunchBringsBackTheWindowAndLeavesTheSessionAlone)
{
    const DesktopSession desktop;
    Launch first(u"xcb"_s);
    for (const QString &dismissal : {u"getactivewindow windowminimize"_s, u"key ctrl+w"_s}) {
        ASSERT_TRUE(waitUntil(mainWindowIsActive));
        xdotool(dismissal);
        ASSERT_TRUE(waitUntil(std::not_fn(mainWindowIsActive))) << dismissal;
        EXPECT_TRUE(Launch(u"xcb"_s).endsCleanly());
    }
    ASSERT_TRUE(waitUntil(mainWindowIsActive));
    EXPECT_EQ(logged("session "), 1);
    EXPECT_EQ(readFile(marker), QByteArray::number(first.processId()));

    xdotool(u"key ctrl+q"_s);
    EXPECT_TRUE(first.endsCleanly());
    EXPECT_FALSE(entryExists(marker));
}
