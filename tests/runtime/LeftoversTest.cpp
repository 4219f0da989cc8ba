#include "base/Json.h"
#include "base/Lists.h"
#include "kit/Child.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/TimeZone.h"
#include "kit/Wait.h"
#include "kit/WithoutPrivileges.h"
#include "runtime/IdleChats.h"
#include "runtime/LeftoverActions.h"
#include "runtime/LeftoverScanner.h"
#include "runtime/Orphans.h"
#include "runtime/StartTimes.h"

#include <QDir>

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

struct Leftovers : testing::Test {
    Host host = linuxHost();
    const QString project = Sandbox::home() + u"/Work/shop"_s;
    const QDateTime later = QDateTime::currentDateTimeUtc().addSecs(2 * 3600);

    void SetUp() override
    {
        REQUIRE_OWN_PROCESSES();
        QDir().mkpath(project);
    }

    LeftoversReport scan(const QDateTime &now) const { return LeftoverScanner::scan(host, now).value(); }
    MassActionStatus end(const LeftoverTarget &target) const { return LeftoverActions::end(host, target, later); }

    void awaitAdoption(const Child &orphan) const
    {
        ASSERT_TRUE(waitUntil([&] { return host.processes->inspect(orphan.pid())->parentPID == 1; }));
    }

    /// The session of a chat that has been idle for an hour at `later`, with these keys changed.
    void writeSession(const Child &chat, const QJsonObject &changes = {}) const
    {
        QJsonObject session{{u"pid"_s, chat.pid()},
                            {u"procStart"_s, host.processes->inspect(chat.pid())->startTime},
                            {u"status"_s, u"idle"_s},
                            {u"statusUpdatedAt"_s, later.addSecs(-3600).toMSecsSinceEpoch()}};
        for (const QString &key : changes.keys())
            session[key] = changes[key];
        writeFile(Sandbox::home() + u"/.claude/sessions/chat.json"_s, compactJson(session));
    }
};

TEST_F(Leftovers, ADoubleForkedServerIsFoundOnceItIsOldEnoughAndEnded)
{
    const Child server(u"node"_s, project, {u"orphan"_s, u"listen"_s});
    awaitAdoption(server);
    const QDateTime started = startDate(host.processes->inspect(server.pid())->startTime, Qt::LocalTime).value();
    EXPECT_THAT(scan(started.addSecs(899)).orphans, IsEmpty());

    const LeftoversReport report = scan(started.addSecs(900));

    ASSERT_THAT(report.orphans, SizeIs(1));
    const OrphanProcess &orphan = report.orphans.first();
    EXPECT_EQ(orphan.pid, server.pid());
    EXPECT_EQ(orphan.summary, u"node orphan listen"_s);
    EXPECT_EQ(orphan.workingDirectory, project);
    EXPECT_THAT(orphan.whyAlone, testing::AllOf(Says(u"systemd --user"_s), testing::Not(Says(u"launchd"_s))));
    EXPECT_GT(report.totalBytes(), 0U);
    EXPECT_EQ(end(orphan.target()), MassActionStatus::success(u"quit"_s));
    EXPECT_FALSE(server.isAlive());
}

TEST_F(Leftovers, WhatHasAParentOrBelongsToTheSystemIsNoOrphan)
{
    const Child attended(u"node"_s, project);
    const Child spared[] = {
        {u"postgres"_s, project, {u"orphan"_s}},
        {u"claude"_s, project, {u"orphan"_s}},
        {u"node"_s, project, {u"/usr/local/bin/claude"_s, u"orphan"_s}},
        {u"python3"_s, project, {u"-u"_s, u"/usr/bin/applet"_s, u"orphan"_s}},
        {u"node"_s, Sandbox::home(), {u"orphan"_s}},
        {u"node"_s, u"/"_s, {u"orphan"_s}},
    };
    const Child orphan(u"python3.11"_s, project, {project + u"/serve.py"_s, u"orphan"_s});
    for (const Child &child : spared)
        awaitAdoption(child);
    awaitAdoption(orphan);

    EXPECT_THAT(mapped(scan(later).orphans, &OrphanProcess::pid), ElementsAre(orphan.pid()));

    const LeftoverTarget adopted{LeftoverTarget::Process{host.processes->inspect(attended.pid())->identity()}};
    EXPECT_THAT(end(adopted).text, Says(u"Something adopted this process"_s));
    EXPECT_TRUE(attended.isAlive());
}

TEST_F(Leftovers, TheUsersServiceManagerAdoptsOrphansToo)
{
    const Child manager(u"systemd"_s, project, {u"--user"_s, u"spawn"_s, Child::program(u"node"_s)});
    const Child namesake(u"systemd"_s, project, {u"spawn"_s, Child::program(u"node"_s)});

    EXPECT_THAT(mapped(scan(later).orphans, &OrphanProcess::pid), ElementsAre(manager.spawned().pid));
}

TEST_F(Leftovers, AnOrphanThatIgnoresTheRequestIsReportedAndNeverKilled)
{
    const Child server(u"node"_s, project, {u"orphan"_s, u"ignore-term"_s});
    awaitAdoption(server);

    const MassActionStatus status = end(scan(later).orphans.value(0).target());

    EXPECT_TRUE(status.isFailure());
    EXPECT_THAT(status.text, Says(u"No force-kill was sent."_s));
    EXPECT_TRUE(server.isAlive());
}

TEST_F(Leftovers, AChatIsListedOnlyWhenItsSessionProvesAnIdleHour)
{
    const QString node = Child::program(u"node"_s);
    const Child chat(u"claude"_s, project, {u"spawn"_s, Child::program(u"npm"_s), u"spawn"_s, node, u"spawn"_s, node});
    const QJsonObject doubts[] = {
        {{u"status"_s, u"busy"_s}},
        {{u"statusUpdatedAt"_s, later.addSecs(-3599).toMSecsSinceEpoch()}},
        {{u"statusUpdatedAt"_s, QJsonValue::Null}},
        {{u"statusUpdatedAt"_s, -1e300}},
        {{u"procStart"_s, u"Mon Jan 5 09:12:44 2026"_s}},
        {{u"procStart"_s, QJsonValue::Null}},
        {{u"pid"_s, 4'000'000}},
        {{u"name"_s, 7}},
    };
    for (const QJsonObject &doubt : doubts) {
        writeSession(chat, doubt);
        EXPECT_THAT(scan(later).idleChats, IsEmpty()) << compactJson(doubt).toStdString();
    }

    writeSession(chat, {{u"statusUpdatedAt"_s, QJsonValue::Null}, {u"updatedAt"_s, 5000}, {u"cwd"_s, project}});
    QList<IdleChat> chats;
    // Its children count as busy while they start.
    ASSERT_TRUE(waitUntil([&] { return (chats = scan(later).idleChats).size() == 1; }));
    EXPECT_EQ(chats[0].title, u"Claude Code chat"_s);
    EXPECT_EQ(chats[0].idleSince.toSecsSinceEpoch(), 5);
    EXPECT_EQ(chats[0].childSummary, u"node ×2, npm"_s);
    EXPECT_EQ(chats[0].childCount, 3);
    EXPECT_GT(chats[0].childBytes, 0U);
}

TEST_F(Leftovers, AChatThatDidSomethingAfterReviewIsLeftAlone)
{
    const Child chat(u"claude"_s, project);
    writeSession(chat);
    const LeftoverTarget reviewed = scan(later).idleChats.value(0).target();
    const std::pair<QJsonObject, QString> changes[] = {
        {{{u"statusUpdatedAt"_s, later.toMSecsSinceEpoch()}}, u"The chat did something since you looked"_s},
        {{{u"status"_s, u"busy"_s}}, u"The chat did something since you looked"_s},
        {{{u"pid"_s, chat.pid() + 1}}, u"The chat's status file is gone"_s},
    };
    for (const auto &[change, refusal] : changes) {
        writeSession(chat, change);
        EXPECT_THAT(end(reviewed).text, Says(refusal));
    }
    EXPECT_TRUE(chat.isAlive());

    writeSession(chat);
    EXPECT_EQ(end(reviewed), MassActionStatus::success(u"quit"_s));
    EXPECT_FALSE(chat.isAlive());
}

TEST_F(Leftovers, AChatIsOnlyAProcessThatRunsTheAgentWhateverItsSessionFileNames)
{
    const Child impostors[] = {
        {u"postgres"_s, project},
        {u"node"_s, project, {project + u"/claude.js"_s}},
        {u"claude-helper"_s, project},
    };
    for (const Child &impostor : impostors) {
        writeSession(impostor);
        EXPECT_THAT(scan(later).idleChats, IsEmpty());

        const LeftoverTarget named{LeftoverTarget::Process{
            .identity = host.processes->inspect(impostor.pid())->identity(),
            .chatSessionFile = Sandbox::home() + u"/.claude/sessions/chat.json"_s,
            .reviewedStatusAt = double(later.addSecs(-3600).toMSecsSinceEpoch()),
        }};
        EXPECT_EQ(end(named),
                  MassActionStatus::failure(u"That process is not the agent's chat, so it was left alone."_s));
        EXPECT_TRUE(impostor.isAlive());
    }

    const Child agent(u"node"_s, project, {u"/usr/lib/node_modules/@anthropic-ai/claude-code/cli.js"_s});
    writeSession(agent);
    EXPECT_THAT(mapped(scan(later).idleChats, &IdleChat::pid), ElementsAre(agent.pid()));
}

TEST_F(Leftovers, AChatOfAnotherUserIsNotOffered)
{
    constexpr int nobody = 65534;
    if (!Sandbox::canBecome(nobody))
        GTEST_SKIP() << "The tests cannot start a process of another user here.";
    const Child chat(u"claude"_s, project, {u"user"_s, QString::number(nobody)});
    writeSession(chat);

    EXPECT_THAT(scan(later).idleChats, IsEmpty());
    const LeftoverTarget named{LeftoverTarget::Process{
        .identity = host.processes->inspect(chat.pid())->identity(),
        .chatSessionFile = Sandbox::home() + u"/.claude/sessions/chat.json"_s,
        .reviewedStatusAt = double(later.addSecs(-3600).toMSecsSinceEpoch()),
    }};
    const WithoutPrivileges asTheUser;
    EXPECT_TRUE(end(named).isFailure());
    EXPECT_TRUE(chat.isAlive());
}

TEST(Summarize, KeepsWhatTellsOneProcessFromAnother)
{
    const std::pair<QString, QString> cases[] = {
        {u"node /Users/me/app/server.js --port 3000"_s, u"server.js --port 3000"_s},
        {u"/opt/bin/node /app/node_modules/@scope/cli/bin/run.js dev"_s, u"@scope/cli dev"_s},
        {u"node node_modules/vite/bin/vite.js"_s, u"vite"_s},
        {u"/usr/bin/npm  run dev"_s, u"npm run dev"_s},
        {u"ffmpeg -i /a/b.mov 3 4 5 6 7"_s, u"ffmpeg -i b.mov 3 4 5"_s},
    };
    for (const auto &[commandLine, summary] : cases)
        EXPECT_EQ(LeftoverScanner::summarize(commandLine), summary);
}

TEST(SameStart, ReadsTheRecordedStartAsUtcWithinTwoSeconds)
{
    const TimeZone twoHoursAhead("EET-2");
    const QString recorded = u"Mon Jan  5 09:00:00 2026"_s;

    EXPECT_TRUE(sameStart(recorded, u"Mon Jan 5 11:00:01 2026"_s));
    EXPECT_TRUE(sameStart(recorded, u"Mon Jan 5 09:00:00 2026"_s));
    EXPECT_FALSE(sameStart(recorded, u"Mon Jan 5 11:00:02 2026"_s));
    EXPECT_FALSE(sameStart(u"soon"_s, u"Mon Jan 5 11:00:00 2026"_s));
}

} // namespace
