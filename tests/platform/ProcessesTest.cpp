#include "platform/Processes.h"

#include "base/Lists.h"
#include "kit/Child.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/Wait.h"
#include "platform/FileStatus.h"
#include "platform/Host.h"

#include <QDir>
#include <QProcess>

#include <csignal>

#include <sys/resource.h>

using testing::Contains;
using testing::ElementsAre;

namespace {

/// The macOS host, driving this machine's own ps and lsof.
Host hostOfPsAndLsof()
{
    return macHost({{{Tool::ps, {u"/bin/ps"_s}}, {Tool::lsof, {u"/usr/bin/lsof"_s, u"/usr/sbin/lsof"_s}}}});
}

QString folder(const QString &name)
{
    const QString path = Sandbox::home() + u'/' + name;
    QDir().mkpath(path);
    return path;
}

class EitherHost : public testing::TestWithParam<QString>
{
protected:
    Host host = GetParam() == u"proc" ? linuxHost() : hostOfPsAndLsof();
    Processes &processes = *host.processes;
};

INSTANTIATE_TEST_SUITE_P(Processes, EitherHost, testing::Values(u"proc"_s, u"ps"_s),
                         [](const auto &info) { return info.param.toStdString(); });

} // namespace

TEST_P(EitherHost, DescribesARunningServer)
{
    const QString shop = folder(u"my shöp"_s);
    const Child server(u"web) (server"_s, shop, {u"listen"_s, u"cd"_s, shop});
    setpriority(PRIO_PROCESS, id_t(server.pid()), 19);

    const QList<ProcessRecord> table = processes.processTable().value();
    const ProcessRecord *const record = findBy(table, &ProcessRecord::pid, server.pid());
    ASSERT_TRUE(record);
    EXPECT_EQ(record->command, u"web) (server"_s);
    EXPECT_EQ(record->executablePath, Child::program(u"web) (server"_s));
    EXPECT_EQ(record->parentPID, getpid());
    EXPECT_EQ(record->userID, int(getuid()));
    EXPECT_EQ(record->nice, 19);
    EXPECT_FALSE(record->leadsTerminalSession);
    EXPECT_TRUE(processes.inspect(server.pid()).value().is(record->identity()));

    const MachineSample sample = processes.sample();
    EXPECT_EQ(sample.usage.value().value(server.pid()).startTime, record->startTime);
    EXPECT_GT(sample.usage.value().value(server.pid()).residentMemoryBytes, 100'000u);
    EXPECT_THAT(mapped(sample.load.value(), &ProcessLoad::command), Contains(record->command));

    EXPECT_THAT(processes.listeningPorts().value(), Contains(ListeningPort{server.pid(), server.port()}));
    EXPECT_EQ(processes.workingDirectories({server.pid(), 4'000'000}), (QHash<int, QString>{{server.pid(), shop}}));
}

TEST_P(EitherHost, NamesTheFilesThatAProcessHoldsOpenMapsOrListensAt)
{
    const QString shop = folder(u"my shöp"_s);
    const QString held = writeFile(shop + u"/held open.txt"_s, "");
    const QString mapped = writeFile(shop + u"/mapped.bin"_s, "mapped");
    // This machine's lsof, unlike the Mac's, cuts a socket's path at a blank.
    const QString socket = folder(u"run"_s) + u"/app.sock"_s;
    const Child holder(u"holder"_s, Sandbox::home(), {u"open"_s, held, u"map"_s, mapped, u"bind-socket"_s, socket});

    const QHash<int, HeldFiles> files = processes.heldFiles({holder.pid(), 4'000'000});
    EXPECT_EQ(files.keys(), QList<int>{holder.pid()});
    const QList<HeldFile> named = files.value(holder.pid()).files;
    EXPECT_THAT(named, Contains(HeldFile{held, Hold::open}));
    EXPECT_THAT(named, Contains(HeldFile{mapped, Hold::mapped}));
    EXPECT_THAT(named, Contains(HeldFile{socket, Hold::socket}));
}

TEST(Processes, NameWhatAProcessWatchesByItsIdentity)
{
    const QString watched = folder(u"watched"_s);
    const Child watcher(u"watcher"_s, Sandbox::home(), {u"watch"_s, watched});

    const auto identity = fileIdentity(watched).value();
    const QList<WatchedFile> expected{{identity.device, identity.inode}};
    EXPECT_EQ(linuxHost().processes->heldFiles({watcher.pid()}).value(watcher.pid()).watched, expected);
}

TEST_P(EitherHost, KeepsAPathWithBlanksAsOneArgument)
{
    const QString shop = folder(u"my own shop"_s);
    const Child server(u"server"_s, shop, {u"cd"_s, shop, u"listen"_s});

    EXPECT_THAT(processes.processArguments({server.pid()}).value(server.pid()),
                ElementsAre(Child::program(u"server"_s), u"cd"_s, shop, u"listen"_s));
}

TEST_P(EitherHost, FindsNoListenersWhereThereAreNone)
{
    REQUIRE_OWN_PROCESSES();
    EXPECT_THAT(processes.listeningPorts(), testing::Optional(testing::IsEmpty()));
}

TEST_P(EitherHost, SignalsOnlyTheProcessThatWasMeant)
{
    const Child server(u"server"_s, Sandbox::home());
    const ProcessIdentity identity = processes.inspect(server.pid()).value().identity();

    EXPECT_EQ(processes.signal({server.pid(), u"Mon Jan 5 09:12:44 2015"_s}, Signal::terminate),
              SignalOutcome::anotherProcess);
    EXPECT_EQ(processes.signal({server.pid()}, Signal::terminate), SignalOutcome::unverifiable);
    // Were one of these let through, resuming would still harm nobody.
    for (const int pid : {-1, 0, 1, int(getpid())})
        EXPECT_EQ(processes.signal({pid, identity.startTime}, Signal::resume), SignalOutcome::refused) << pid;

    EXPECT_EQ(processes.signal(identity, Signal::stop), SignalOutcome::sent);
    EXPECT_TRUE(waitUntil([&] { return processes.inspect(server.pid()).value().state.contains(u'T'); }));
    EXPECT_EQ(processes.signal(identity, Signal::resume), SignalOutcome::sent);
    EXPECT_TRUE(waitUntil([&] { return !server.isStopped(); }));
    EXPECT_FALSE(processes.processIsMissing(server.pid()));

    EXPECT_EQ(processes.signal(identity, Signal::terminate), SignalOutcome::sent);
    EXPECT_TRUE(waitUntil([&] { return processes.processIsMissing(server.pid()); }));
    EXPECT_EQ(processes.signal(identity, Signal::terminate), SignalOutcome::gone);
}

TEST_P(EitherHost, CountsAZombieAsGone)
{
    // The parent never collects its child.
    const Child parent(u"parent"_s, Sandbox::home(), {u"spawn"_s, Child::program(u"worker"_s)});
    const int pid = parent.spawned().pid;
    const ProcessIdentity identity = processes.inspect(pid).value().identity();
    kill(pid, SIGTERM);
    ASSERT_TRUE(waitUntil([&] { return !parent.spawned().isAlive(); }));

    EXPECT_TRUE(processes.processIsMissing(pid));
    EXPECT_FALSE(processes.inspect(pid));
    EXPECT_THAT(mapped(processes.processTable().value(), &ProcessRecord::pid), testing::Not(Contains(pid)));
    EXPECT_FALSE(processes.usage().value().contains(pid));
    EXPECT_EQ(processes.signal(identity, Signal::terminate), SignalOutcome::gone);
}

TEST(BothHosts, AgreeOnWhenAProcessStartedAndWhatItHolds)
{
    const Child server(u"server"_s, Sandbox::home());
    kill(server.pid(), SIGSTOP);
    ASSERT_TRUE(waitUntil([&] { return server.isStopped(); }));

    const ProcessUsage fromProc = linuxHost().processes->usage().value().value(server.pid());
    const ProcessUsage fromPs = hostOfPsAndLsof().processes->usage().value().value(server.pid());

    EXPECT_EQ(fromProc.startTime, fromPs.startTime);
    EXPECT_EQ(fromProc.state, fromPs.state);
    // The kernel counts pages in batches for each core, and adds them up exactly only for ps.
    EXPECT_NEAR(double(fromProc.residentMemoryBytes), double(fromPs.residentMemoryBytes), 1 << 20);
}

TEST(LinuxProcesses, ShowsThePresentCPUOfAProcessThatWasIdle)
{
    const Host host = linuxHost();
    const Child worker(u"worker"_s, Sandbox::home(), {u"burn-on-usr1"_s});
    const auto cpu = [&] { return host.processes->usage().value().value(worker.pid()).cpuPercent; };
    ASSERT_TRUE(waitUntil([&] { return cpu() == 0; }));

    kill(worker.pid(), SIGUSR1);
    EXPECT_TRUE(waitUntil([&] { return cpu() > 5; }));
    // One who asks only once has no earlier reading, and gets a figure all the same.
    EXPECT_TRUE(waitUntil([&] { return linuxHost().processes->usage().value().value(worker.pid()).cpuPercent > 5; }));
}

TEST(LinuxProcesses, ForgetsTheCPUThatAProcessUsedEarlier)
{
    QProcess worker;
    worker.start(script(u"worker"_s, "i=0; while [ $i -lt 50000 ]; do i=$((i+1)); done; echo done; read line"));
    ASSERT_TRUE(worker.waitForReadyRead(60'000));

    const auto pid = int(worker.processId());
    EXPECT_TRUE(waitUntil([&] { return linuxHost().processes->usage().value().value(pid, {100}).cpuPercent == 0; }));
    worker.closeWriteChannel();
    worker.waitForFinished();
}

TEST(LinuxProcesses, RecognisesAProcessInAnotherTimeZone)
{
    const Child server(u"server"_s, Sandbox::home());
    qputenv("TZ", "AAA3");
    const ProcessIdentity before = linuxHost().processes->inspect(server.pid()).value().identity();
    qputenv("TZ", "BBB-9");
    const ProcessRecord after = linuxHost().processes->inspect(server.pid()).value();
    qunsetenv("TZ");

    EXPECT_NE(after.startTime, before.startTime);
    EXPECT_TRUE(after.is(before));
    EXPECT_FALSE(after.is({after.pid, after.startTime, after.startStamp + u'0'}));
}

TEST(LinuxProcesses, NamesAProcessAsPeopleKnowIt)
{
    const struct {
        QString program;
        QStringList arguments;
        QString name;
    } cases[] = {
        {"chrome-headless-shell", {}, "chrome-headless-shell"},
        {"node", {"--no-warnings", "/usr/local/bin/claude"}, "claude"},
        {"node", {"-r", "hook", "/lib/node_modules/@openai/codex/bin/codex.js"}, "codex"},
        {"python3.12", {"-m", "aider"}, "aider"},
        {"node", {"amp.js"}, "node"},
        {"node", {"server.js", "claude"}, "node"},
        {"grep", {"claude"}, "grep"},
    };
    const Host host = linuxHost();
    for (const auto &[program, arguments, name] : cases) {
        const Child child(program, Sandbox::home(), arguments);
        EXPECT_EQ(host.processes->inspect(child.pid()).value().command, name);
    }
}

TEST(LinuxProcesses, KnowsWhereAProcessRanFromAfterItsFilesWereDeleted)
{
    const Host host = linuxHost();
    const QString program = Child::program(u"server"_s);
    const QString gone = folder(u"gone"_s);
    const QString oddlyNamed = folder(u"copy (deleted)"_s);
    const Child first(u"server"_s, gone);
    const Child second(u"server"_s, oddlyNamed);
    ASSERT_TRUE(QDir().rmdir(gone) && QFile::remove(program));

    EXPECT_EQ(host.processes->inspect(first.pid()).value().executablePath, program);
    EXPECT_EQ(host.processes->workingDirectories({first.pid(), second.pid()}),
              (QHash<int, QString>{{first.pid(), gone}, {second.pid(), oddlyNamed}}));
}
