#include "platform/linux/LinuxSupervision.h"

#include "kit/Sandbox.h"

TEST(LinuxSupervision, ServicesAndContainersAreManagedAndTerminalsAreNot)
{
    const QString user = u"/user.slice/user-1000.slice/user@1000.service"_s;
    const std::pair<QString, bool> cases[] = {
        {u"/system.slice/api.service"_s, true},
        {user + u"/app.slice/sync.service"_s, true},
        {user + u"/app.slice/sync.service/workers"_s, true},
        {u"/system.slice/docker-4f2a.scope"_s, true},
        {user + u"/user.slice/libpod-4f2a.scope/container"_s, true},
        {user + u"/app.slice/vte-spawn-1.scope"_s, false},
        {user + u"/app.slice/app-terminal@4f2a.service"_s, false},
        {u"/user.slice/user-1000.slice/session-2.scope"_s, false},
        {u"/docker/ours"_s, false},
        {u"/"_s, false},
    };
    for (const auto &[group, isManaged] : cases)
        EXPECT_EQ(isManagedGroup(group, u"/docker/ours"_s), isManaged) << group;
}

TEST(LinuxSupervision, TheFootprintIsTheShareOfMemoryAndOfSwap)
{
    EXPECT_EQ(parseFootprint("Rss:  900 kB\nPss:  300 kB\nPss_Anon:  200 kB\nSwap:  50 kB\nSwapPss:  20 kB\n"),
              320U * 1024);
    EXPECT_EQ(parseFootprint(""), std::nullopt);
}
