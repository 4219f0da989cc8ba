#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "runtime/LeftoverActions.h"
#include "runtime/LeftoverScanner.h"

#include <QDir>

#include <unistd.h>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

struct MacLeftovers : testing::Test {
    const QDateTime now{QDate(2026, 1, 7), QTime(12, 0), Qt::UTC};
    QByteArray table;
    QByteArray launchctl = R"(printf 'PID\tStatus\tLabel\n-\t0\tidle.job\n5000002\t0\tmanaged.job\n')";
    QByteArray listing = "cat devices.json";
    QByteArray shutdown = "true";

    void add(int pid, int parent, const QString &commandLine, const QString &cpu = u"0.0"_s)
    {
        table += u" %1 %2 %3 %4 Mon Jan  5 09:12:44 2026 %5\n"_s
                     .arg(QString::number(pid), QString::number(parent), QString::number(getuid()), cpu, commandLine)
                     .toUtf8();
    }

    void boot(const QDateTime &lastUsed)
    {
        QDir().mkpath(Sandbox::home() + u"/Library/Developer/CoreSimulator/Devices"_s);
        add(5000010, 1, u"launchd_sim /Users/me/Library/Developer/CoreSimulator/Devices/U-1/data/var/run/x.plist"_s);
        add(5000011, 5000010, u"/Devices/U-1/data/Containers/Bundle/Application/A/Shop.app/Shop"_s, u"1.5"_s);
        add(5000012, 1, u"/Library/CoreSimulator.framework/SimRenderServer U-1"_s);
        writeFile(Sandbox::root() + u"/devices.json"_s,
                  R"({"devices": {"com.apple.CoreSimulator.SimRuntime.iOS-17-0": [{"udid": "U-2", "state": "Shutdown"},
                      {"udid": "U-1", "name": "Phone", "state": "Booted", "lastUsedAt": ")"
                      + isoText(lastUsed).toUtf8() + R"("}]}})");
    }

    Host host() const
    {
        writeFile(Sandbox::root() + u"/table"_s, table);
        const QByteArray ps = R"([ "$*" = "-axww -o pid=,ppid=,uid=,pcpu=,lstart=,command=" ] && grep . table)";
        const QByteArray xcrun = "case \"$*\" in\n'simctl list devices booted -j') " + listing
            + ";;\n'simctl shutdown U-1') touch shut-down; " + shutdown + ";;\nesac";
        return macHost({{{Tool::ps, {script(u"ps"_s, ps)}},
                         {Tool::lsof, {}},
                         {Tool::launchctl, {script(u"launchctl"_s, launchctl)}},
                         {Tool::xcrun, {script(u"xcrun"_s, xcrun)}}}});
    }

    LeftoversReport scan() const { return LeftoverScanner::scan(host(), now).value(); }
    MassActionStatus end(const QString &udid = u"U-1"_s) const
    {
        return LeftoverActions::end(host(), {LeftoverTarget::Simulator{udid}}, now);
    }
    static bool wasShutDown() { return entryExists(Sandbox::root() + u"/shut-down"_s); }
};

TEST_F(MacLeftovers, AnUnreadableProcessListIsNotAnEmptyReport)
{
    EXPECT_EQ(LeftoverScanner::scan(host(), now), std::nullopt);
    EXPECT_TRUE(end().isFailure());
}

TEST_F(MacLeftovers, OrphansAreListedOnlyWhenLaunchdSaysWhatItManages)
{
    add(5000001, 1, u"/opt/homebrew/bin/node  server.js"_s);
    add(5000002, 1, u"/opt/homebrew/bin/node managed.js"_s);
    add(5000003, 1, u"/usr/bin/python3 tool.py"_s);
    add(5000004, 1, u"/Applications/Chat.app/Contents/Resources/node"_s);
    add(5000005, 5000001, u"/opt/homebrew/bin/node worker.js"_s);
    add(5000006, 1, u"/opt/homebrew/bin/Node"_s);
    add(5000007, 1, u"/opt/homebrew/bin/node"_s, u"much"_s);

    EXPECT_THAT(mapped(scan().orphans, &OrphanProcess::commandLine),
                ElementsAre(u"/opt/homebrew/bin/node  server.js"_s));
    EXPECT_THAT(scan().orphans.value(0).whyAlone, Says(u"Its parent is launchd"_s));

    launchctl = "exit 1";
    EXPECT_THAT(scan().orphans, IsEmpty());
}

TEST_F(MacLeftovers, AChatWithBusyChildrenIsNotIdle)
{
    writeFile(Sandbox::home() + u"/.claude/sessions/1.json"_s,
              R"({"pid": 5000001, "status": "idle", "procStart": "Mon Jan 5 09:12:44 2026", "updatedAt": 1})");
    add(5000001, 900, u"claude"_s, u"80.0"_s);
    add(5000002, 5000001, u"npm test"_s, u"4.5"_s);
    EXPECT_THAT(scan().idleChats, SizeIs(1));

    add(5000003, 5000002, u"node"_s, u"0.5"_s);
    EXPECT_THAT(scan().idleChats, IsEmpty());
}

TEST_F(MacLeftovers, AnUnusedSimulatorIsListedAndShutDown)
{
    boot(now.addSecs(-1800));

    EXPECT_THAT(scan().simulators,
                ElementsAre(BootedSimulator{.udid = u"U-1"_s,
                                            .name = u"Phone"_s,
                                            .runtime = u"iOS 17.0"_s,
                                            .lastUsedAt = now.addSecs(-1800),
                                            .processCount = 2,
                                            .apps = {u"Shop"_s},
                                            .cpuPercent = 1.5}));
    EXPECT_EQ(end(u"U-2"_s), MassActionStatus::success(u"already shut down"_s));
    EXPECT_FALSE(wasShutDown());
    EXPECT_EQ(end(), MassActionStatus::success(u"shut down"_s));
    EXPECT_TRUE(wasShutDown());

    shutdown = R"(printf '\n\nUnable to shut down\nmore\n' >&2; exit 164)";
    EXPECT_EQ(end(), MassActionStatus::failure(u"Unable to shut down"_s));
}

TEST_F(MacLeftovers, ASimulatorInUseOrInDoubtStaysBooted)
{
    boot(now.addSecs(-1799));
    EXPECT_EQ(end(), MassActionStatus::failure(u"Left booted: used 29 min ago."_s));

    table.clear();
    boot(now.addDays(-1));
    add(5000013, 5000011, u"helper"_s, u"30.2"_s);
    EXPECT_EQ(end(), MassActionStatus::failure(u"Left booted: busy right now (31% CPU)."_s));

    add(5000020, 900, u"/usr/bin/xcodebuild test -destination id=U-1"_s);
    EXPECT_EQ(end(), MassActionStatus::failure(u"Left booted: xcodebuild is using it."_s));

    listing = "exit 1";
    EXPECT_THAT(scan().simulators, IsEmpty());
    EXPECT_TRUE(end().isFailure());
    EXPECT_FALSE(wasShutDown());
}

} // namespace
