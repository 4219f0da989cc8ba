#include "runtime/QuitProcess.h"

#include "kit/Child.h"
#include "kit/Sandbox.h"
#include "kit/UnreliableProcesses.h"
#include "kit/Wait.h"

namespace {

struct QuitProcess : testing::Test {
    Host host = linuxHost();

    ProcessIdentity identity(const Child &child) const { return host.processes->inspect(child.pid())->identity(); }
};

TEST_F(QuitProcess, EndsTheReviewedProcessAndThenFindsItGone)
{
    const Child server(u"node"_s, Sandbox::home(), {u"listen"_s});
    const ProcessIdentity reviewed = identity(server);
    EXPECT_FALSE(processesAreGone(host, {reviewed}));

    EXPECT_EQ(quitProcess(host, reviewed), MassActionStatus::success(u"SIGTERM sent"_s));
    ASSERT_TRUE(waitUntil([&] { return processesAreGone(host, {reviewed}); }));
    EXPECT_FALSE(server.isAlive());
    EXPECT_EQ(quitProcess(host, reviewed), MassActionStatus::success(u"already gone"_s));
}

TEST_F(QuitProcess, SignalsNothingWhoseIdentityIsInDoubt)
{
    const Child server(u"node"_s, Sandbox::home());
    const ProcessIdentity real = identity(server);
    const ProcessIdentity earlier{real.pid, u"Mon Jan 5 09:12:44 2026"_s};
    const std::pair<ProcessIdentity, QString> cases[] = {
        {earlier, u"PID changed identity; nothing was signalled"_s},
        {{real.pid, real.startTime, real.startStamp + u'0'}, u"PID changed identity; nothing was signalled"_s},
        {{real.pid, u"  "_s}, u"Process start time is unknown; rescan before quitting"_s},
        {{1, real.startTime}, u"Invalid process identity"_s},
        {{-1, real.startTime}, u"Invalid process identity"_s},
    };
    for (const auto &[process, refusal] : cases)
        EXPECT_EQ(quitProcess(host, process), MassActionStatus::failure(refusal));

    // A process takes a pending SIGTERM before a SIGSTOP, so one that stops has had none.
    host.processes->signal(real, Signal::stop);
    EXPECT_TRUE(waitUntil([&] { return server.isStopped(); }));
    EXPECT_TRUE(processesAreGone(host, {earlier}));
}

TEST_F(QuitProcess, AProcessThatCannotBeReadIsNotGone)
{
    const Child server(u"node"_s, Sandbox::home());
    const ProcessIdentity reviewed = identity(server);
    EXPECT_FALSE(processesAreGone(host, {{server.pid()}}));

    UnreliableProcesses::install(host).unreadablePID = server.pid();
    EXPECT_FALSE(processesAreGone(host, {reviewed}));
}

} // namespace
