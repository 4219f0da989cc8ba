#include "scan/ProcessScan.h"

#include "ScriptedMac.h"
#include "kit/Child.h"
#include "kit/Wait.h"
#include "scan/ProcessRelationships.h"
#include "scan/UsageSample.h"

#include <QDir>

#include <csignal>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

QList<ProcessListener> entriesOf(int pid, const ProcessScan &scan)
{
    return filtered(scan.listeners, [&](const ProcessListener &listener) { return listener.pid == pid; });
}

class RealProcesses : public testing::Test
{
protected:
    RealProcesses() { QDir().mkpath(shop); }

    QList<ProcessListener> scanned(int pid) const { return entriesOf(pid, scanProcesses(host)); }

    Host host = linuxHost();
    QString shop = Sandbox::home() + u"/shop"_s;
};

const QString claudeApp = u"/Applications/Claude.app/Contents/MacOS/Claude"_s;

} // namespace

TEST_F(RealProcesses, ABusyChildOfAChatIsFiledByTheChatsFolder)
{
    const Child chat(u"claude"_s, shop,
                     {u"spawn"_s, Child::program(u"shell"_s), u"cd"_s, Sandbox::root(), u"spawn"_s,
                      Child::program(u"ffmpeg"_s), u"hold"_s, u"501"_s});

    const ProcessScan scan = scanProcesses(host);

    EXPECT_THAT(scan.issues, IsEmpty());
    EXPECT_THAT(mapped(entriesOf(chat.pid(), scan), &ProcessListener::port), ElementsAre(0));
    EXPECT_THAT(entriesOf(chat.spawned(1).pid, scan), IsEmpty());
    const ProcessListener child = entriesOf(chat.spawned(2).pid, scan).value(0);
    EXPECT_LT(child.port, 0);
    EXPECT_EQ(child.command, u"ffmpeg"_s);
    EXPECT_EQ(child.agentChat, u"claude"_s);
    EXPECT_EQ(child.workingDirectory, shop);
    EXPECT_EQ(child.ownWorkingDirectory, Sandbox::root());
}

TEST_F(RealProcesses, AChatThatListensIsAChatFirst)
{
    const Child chat(u"opencode"_s, shop, {u"listen"_s});

    EXPECT_THAT(mapped(scanned(chat.pid()), &ProcessListener::port), ElementsAre(0, chat.port()));
}

TEST_F(RealProcesses, AScriptAndTheAgentThatItStartsAreOneChat)
{
    const Child launcher(u"node"_s, shop, {u"/usr/local/bin/codex"_s, u"spawn"_s, Child::program(u"codex"_s)});

    EXPECT_THAT(scanned(launcher.pid()), IsEmpty());
    EXPECT_TRUE(scanned(launcher.spawned().pid).value(0, {.port = 1}).isAgentChat());
}

TEST_F(RealProcesses, AnEditorOwnsItsOwnPortButNotTheServerStartedFromIt)
{
    const QString server = Sandbox::home() + u"/node"_s;
    QFile::copy(Child::program(u"editor"_s), server);
    writeFile(host.places.data + u"/applications/editor.desktop"_s,
              "[Desktop Entry]\nName=Fine Editor\nExec=" + Child::program(u"editor"_s).toUtf8());
    const Child editor(u"editor"_s, shop, {u"listen"_s, u"spawn"_s, server, u"listen"_s});

    EXPECT_EQ(scanned(editor.pid()).value(0).owningApp, u"Fine Editor"_s);
    const ProcessListener started = scanned(editor.spawned().pid).value(0);
    EXPECT_EQ(started.port, editor.spawned().port);
    EXPECT_EQ(started.workingDirectory, shop);
    EXPECT_EQ(started.parentApp, u"Fine Editor"_s);
    EXPECT_FALSE(started.ownerName());
}

TEST_F(RealProcesses, FreshUsageGoesOnlyToTheSameProcess)
{
    const Child server(u"server"_s, shop, {u"listen"_s, u"burn-on-usr1"_s});
    const ProcessListener known = scanned(server.pid()).value(0);
    ProcessListener predecessor = known;
    predecessor.startStamp += u'0';

    kill(server.pid(), SIGUSR1);
    QList<ProcessListener> fresh;
    ASSERT_TRUE(waitUntil([&] {
        fresh = withUsage({known, predecessor}, sampleUsage(host).usage.value());
        return fresh[0].cpuPercent > 5;
    }));

    EXPECT_EQ(fresh[1].cpuPercent, 0);
    EXPECT_EQ(fresh[1].residentMemoryBytes, 0u);
}

TEST(ProcessScan, ListsWhatTheUserRunsAndNothingElse)
{
    const int base = getpid() + 10;
    const ProcessScan scan = scanProcesses(ScriptedMac::with({
        {.pid = base, .path = claudeApp, .cpu = 90},
        {.pid = base + 1, .parent = base, .path = u"/bin/ffmpeg"_s, .cpu = 20, .folder = u"/own"_s},
        {.pid = base + 2, .path = u"/bin/Codex"_s, .folder = u"/shop"_s},
        {.pid = base + 3, .parent = base + 2, .path = u"/bin/node"_s, .cpu = 99, .port = 3000, .folder = u"/own"_s},
        {.pid = base + 4, .parent = base + 2, .path = u"/bin/calm"_s, .cpu = 19.9, .megabytes = 499},
        {.pid = base + 5, .parent = base + 2, .path = u"/bin/large"_s, .megabytes = 500},
        {.pid = base + 6, .path = u"/bin/helper"_s, .port = 4000, .arguments = u"chrome-extension://abc/"_s},
        {.pid = base + 7, .path = u"/bin/com.docker.backend"_s, .port = 5432},
        {.pid = base + 8, .path = u"/bin/claude"_s, .userID = int(getuid()) + 1},
        {.pid = base + 9, .path = u"/bin/nobodys-work"_s, .cpu = 100},
        {.pid = getpid(), .parent = base + 2, .path = u"/bin/tessarune"_s, .cpu = 100, .port = 5000},
        {.pid = base + 10, .parent = getpid(), .path = u"/bin/git"_s, .cpu = 100},
        {.pid = base + 11, .parent = base + 2, .path = u"/bin/tessarune"_s, .cpu = 100},
    }));

    const auto summary = [](const ProcessListener &entry) {
        return QStringList{entry.command,   entry.portDisplay(), entry.workingDirectory,
                           entry.agentChat, entry.parentApp,     entry.owningApp}
            .join(u'|');
    };
    EXPECT_THAT(scan.issues, IsEmpty());
    EXPECT_THAT(mapped(scan.listeners, summary),
                ElementsAre("ffmpeg|-|/own|Claude app|Claude|", "Codex|chat|/shop|||", "node|:3000|/shop|Codex||",
                            "large|-|/shop|Codex||", "helper|:4000|/|||Browser extension host"));
}

TEST(ProcessScan, BlocksCleanupUnlessOnlyTheFiguresAreMissing)
{
    const ScriptedMac::Process server{.pid = getpid() + 1, .path = u"/bin/node"_s, .port = 3000};
    for (const QString answer : {"table", "ports", "folders", "usage"}) {
        for (const char *failure : {"echo denied >&2; exit 1", "echo 'some garbage'", "kill -9 $$"}) {
            SCOPED_TRACE(answer + u": "_s + failure);
            const Host host = ScriptedMac::with({server});
            ScriptedMac::answer(answer, failure);

            const ProcessScan scan = scanProcesses(host);

            EXPECT_THAT(mapped(scan.issues, &ScanIssue::blocksCleanup), ElementsAre(answer != u"usage"));
            EXPECT_EQ(scan.listeners.size(), answer == u"usage" ? 1 : 0);
        }
    }
}

TEST(SystemPressure, GroupsByApplicationAndCountsWhatAgentsStarted)
{
    QList<ScriptedMac::Process> processes{
        {.pid = 10, .path = claudeApp, .cpu = 30},
        {.pid = 11, .parent = 10, .path = u"/Applications/Claude.app/Contents/Helper"_s, .cpu = 40},
        {.pid = 12, .parent = 10, .path = u"/bin/tsc"_s, .cpu = 50},
        {.pid = 20, .path = u"/bin/codex"_s, .cpu = 5},
        {.pid = 21, .parent = 20, .path = u"/bin/ffmpeg"_s, .cpu = 200},
        {.pid = 22, .parent = 20, .path = u"/bin/ffmpeg"_s, .cpu = 100},
    };
    for (const int pid : {30, 31, 32})
        processes.append({.pid = pid, .path = u"/bin/idle%1"_s.arg(pid)});
    const Host host = ScriptedMac::with(processes);

    const SystemPressure pressure = systemPressureSample(host).value();

    using Entry = SystemPressure::Entry;
    EXPECT_EQ(pressure.totalCPU, 425);
    EXPECT_EQ(pressure.agentDrivenCPU, 350);
    EXPECT_EQ(pressure.top.size(), 6);
    EXPECT_THAT(pressure.top.mid(0, 3),
                ElementsAre(Entry{u"ffmpeg"_s, 300, 2 << 20, u"codex"_s}, Entry{u"Claude"_s, 70, 2 << 20},
                            Entry{u"tsc"_s, 50, 1 << 20, u"Claude app"_s}));

    ScriptedMac::answer(u"load"_s, "exit 1");
    EXPECT_FALSE(systemPressureSample(host));
}

TEST(NearestAncestor, LooksAtFifteenAncestorsAndNeverAtTheFirstProcess)
{
    QHash<int, int> parents;
    for (int pid = 2; pid <= 30; ++pid)
        parents.insert(pid, pid - 1);

    EXPECT_EQ(nearestAncestor(30, {30, 20, 25}, parents), 25);
    EXPECT_EQ(nearestAncestor(30, {15}, parents), 15);
    EXPECT_FALSE(nearestAncestor(30, {14}, parents));
    EXPECT_FALSE(nearestAncestor(3, {1}, parents));
}
