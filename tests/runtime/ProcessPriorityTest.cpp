#include "runtime/ProcessPriority.h"

#include "base/Files.h"
#include "kit/Child.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/UnreliableProcesses.h"
#include "platform/macos/MacPriorities.h"
#include "runtime/JobTrees.h"

#include <QDir>

#include <sys/resource.h>
#include <unistd.h>

using testing::ElementsAre;
using testing::SizeIs;

namespace {

QList<int> niceOfThreads(int pid)
{
    QList<int> values;
    for (const QString &thread : QDir(u"/proc/%1/task"_s.arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        values << getpriority(PRIO_PROCESS, thread.toUInt());
    return values;
}

struct Priority : testing::Test {
    Host host = linuxHost();
    const int normal = getpriority(PRIO_PROCESS, 0);

    void SetUp() override
    {
        if (normal >= 10)
            GTEST_SKIP() << "The tests themselves run at low priority.";
    }

    ProcessPriority::Target target(int pid) const { return {host.processes->inspect(pid)->identity(), int(getuid())}; }

    /// From here on the password prompt is the Mac's, played by this script.
    void promptWith(const QByteArray &body)
    {
        host.priorities = macHost({{{Tool::osascript, {script(u"osascript"_s, body)}}}}).priorities;
    }
};

TEST_F(Priority, LoweringReachesEveryThreadOfTheJobAndNotTheAgentAboveIt)
{
    const Child agent(u"claude"_s, Sandbox::home(),
                      {u"spawn"_s, Child::program(u"npm"_s), u"spawn"_s, Child::program(u"node"_s), u"threads"_s,
                       u"spawn"_s, Child::program(u"esbuild"_s), u"threads"_s});
    const auto server = target(agent.spawned(2).pid);

    const ActionMessage message = ProcessPriority::lower(host, {server, server});

    EXPECT_EQ(message.title, u"Lower priority"_s);
    EXPECT_THAT(message.detail, Says(u"Set 3 processes to nice 10"_s));
    EXPECT_THAT(niceOfThreads(agent.pid()), ElementsAre(normal));
    EXPECT_THAT(niceOfThreads(agent.spawned(1).pid), ElementsAre(10));
    EXPECT_THAT(niceOfThreads(agent.spawned(2).pid), ElementsAre(10, 10, 10, 10));
    EXPECT_THAT(niceOfThreads(agent.spawned(3).pid), ElementsAre(10, 10, 10, 10));
    EXPECT_EQ(getpriority(PRIO_PROCESS, 0), normal);
    EXPECT_EQ(ProcessPriority::lower(host, {server}).title, u"Already low priority"_s);
    EXPECT_EQ(ProcessPriority::lower(host, {target(agent.pid())}).detail, u"Nothing here to lower."_s);
}

TEST_F(Priority, LoweringLeavesTheShellOfATerminalAndTheServiceManagerAlone)
{
    const Child parents[] = {
        {u"bash"_s, Sandbox::home(), {u"terminal"_s, u"spawn"_s, Child::program(u"node"_s)}},
        {u"systemd"_s, Sandbox::home(), {u"--user"_s, u"spawn"_s, Child::program(u"node"_s)}},
    };
    for (const Child &parent : parents) {
        EXPECT_THAT(ProcessPriority::lower(host, {target(parent.spawned().pid)}).detail, Says(u"Set 1 process to"_s));
        EXPECT_THAT(niceOfThreads(parent.pid()), ElementsAre(normal));
    }
}

TEST_F(Priority, LeavesAloneWhatIsNoLongerTheScannedProcess)
{
    const Child server(u"node"_s, Sandbox::home());
    const ProcessPriority::Target earlier{{server.pid(), u"Mon Jan 5 09:12:44 2026"_s}, int(getuid())};
    const ProcessPriority::Target someoneElses{target(server.pid()).identity, int(getuid()) + 1};

    const ActionMessage message = ProcessPriority::lower(host, {earlier, someoneElses});

    EXPECT_EQ(message.kind, ActionMessage::Kind::failure);
    EXPECT_EQ(message.detail, u"2 processes changed or exited since the last scan and were left alone."_s);
    EXPECT_THAT(niceOfThreads(server.pid()), ElementsAre(normal));
}

TEST_F(Priority, RestoringOnLinuxRaisesEveryThreadOrAsksForThemByNumber)
{
    const QString asked = Sandbox::root() + u"/asked"_s;
    host = linuxHost({{{Tool::pkexec, {script(u"pkexec"_s, "echo \"$@\" > " + asked.toUtf8() + "; exit 126")}}}});
    const Child server(u"node"_s, Sandbox::home(), {u"threads"_s});
    ProcessPriority::lower(host, {target(server.pid())});

    const ActionMessage message = ProcessPriority::restore(host, {target(server.pid())});

    // Which of the two happens depends on the rights that the tests run with.
    if (const auto arguments = readFile(asked)) {
        EXPECT_THAT(arguments->toStdString(), testing::MatchesRegex("/usr/bin/renice 0 -p( [0-9]+){4}\n"));
        EXPECT_THAT(message.detail, Says(u"needs an administrator password"_s));
    } else {
        EXPECT_EQ(message.detail, u"Set 1 process back to normal priority."_s);
        EXPECT_THAT(niceOfThreads(server.pid()), ElementsAre(0, 0, 0, 0));
    }
}

TEST_F(Priority, RestoringTellsWhatBecameOfThePrompt)
{
    const Child server(u"node"_s, Sandbox::home());
    ProcessPriority::lower(host, {target(server.pid())});
    const std::tuple<QByteArray, QString, ActionMessage::Kind> cases[] = {
        {"echo 'User canceled. (-128)' >&2; exit 1", u"needs an administrator password"_s, ActionMessage::Kind::info},
        {"echo ' no way ' >&2; exit 1", u"Setting normal priority failed: no way"_s, ActionMessage::Kind::failure},
        {"exit 3", u"osascript exited with 3"_s, ActionMessage::Kind::failure},
        {"exit 0", u"Set 0 processes back to normal priority. 1 stayed low;"_s, ActionMessage::Kind::failure},
    };
    for (const auto &[prompt, detail, kind] : cases) {
        promptWith(prompt);
        const ActionMessage message = ProcessPriority::restore(host, {target(server.pid())});
        EXPECT_THAT(message.detail, Says(detail));
        EXPECT_EQ(message.kind, kind) << detail;
    }
}

TEST_F(Priority, ARestoreThatCannotBeCheckedIsNotReportedAsDone)
{
    const Child server(u"node"_s, Sandbox::home());
    const auto reviewed = target(server.pid());
    ProcessPriority::lower(host, {reviewed});
    promptWith("exit 0");
    UnreliableProcesses::install(host).readableTables = 1;

    const ActionMessage message = ProcessPriority::restore(host, {reviewed});

    EXPECT_EQ(message.kind, ActionMessage::Kind::failure);
    EXPECT_THAT(message.detail, Says(u"could not be confirmed"_s));
    EXPECT_THAT(ProcessPriority::restore(host, {reviewed}).detail, Says(u"Nothing was changed."_s));
}

TEST(RestoreScript, TakesInNothingThatCouldLeaveItsQuotes)
{
    const QString start = u"Mon Jan 5 09:12:44 2026"_s;
    EXPECT_EQ(restoreScript({{1, start}, {7, u"x'; reboot; '"_s}, {8, start + u'\n'}, {9, {}}}), std::nullopt);
    EXPECT_EQ(restoreScript({{7, u"\""_s}, {42, start}}),
              u"case $(/bin/ps -o lstart= -p 42 | /usr/bin/tr -s ' ') in *'Mon Jan 5 09:12:44 2026'*) "
              u"/usr/bin/renice 0 -p 42 >/dev/null;; esac"_s);
}

TEST(JobTrees, EndBelowALaunchedApplicationAndAfterFifteenParents)
{
    // Above any pid that the system hands out, so that none is our own.
    constexpr int first = 10'000'000;
    const auto chain = [](const QStringList &paths) {
        ProcessesByPID table;
        int parent = 1;
        for (const QString &path : paths) {
            const int pid = first + int(table.size());
            table.insert(pid, {.pid = pid, .parentPID = parent, .userID = int(getuid()), .executablePath = path});
            parent = pid;
        }
        return jobTrees({parent}, table, *macHost().priorities);
    };
    const QString editor = u"/Applications/Editor.app/Contents/MacOS/Editor"_s;
    const QString python = u"/Library/Frameworks/Python.framework/Resources/Python.app/Contents/MacOS/Python"_s;
    const QString node = u"/opt/homebrew/bin/node"_s;

    EXPECT_THAT(chain({editor, editor, node, node}), SizeIs(2));
    EXPECT_THAT(chain({node, editor, node}), SizeIs(3));
    EXPECT_THAT(chain({python, node}), SizeIs(2));
    EXPECT_THAT(chain(QStringList(20, node)), SizeIs(16));
}

} // namespace
