#include "base/Shell.h"

#include "base/Files.h"
#include "base/Log.h"
#include "kit/Child.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/Wait.h"

TEST(Shell, HandsOverArgumentsUntouchedAndKeepsOutputAsBytes)
{
    qputenv("UNWANTED", "inherited");
    const QString program = script(u"say"_s, R"(printf '%s|%s|%s|%s|\351' "$1" "$ADDED" "$UNWANTED" "$PWD"
                                                 cat; printf oops >&2; exit 3)");

    const auto result = Shell::run(program, {u"$(a) 'b'"_s}, 60s,
                                   {{{u"ADDED"_s, u"yes"_s}, {u"UNWANTED"_s, std::nullopt}}, Sandbox::home()});

    ASSERT_TRUE(result);
    EXPECT_EQ(result->standardOutput, "$(a) 'b'|yes||" + Sandbox::home().toUtf8() + "|\351");
    EXPECT_EQ(result->standardError, "oops");
    EXPECT_EQ(result->exitCode, 3);
    EXPECT_FALSE(Shell::outputOf(result));
}

TEST(Shell, DrainsBothPipes)
{
    const auto result =
        Shell::run(script(u"flood"_s, "head -c 3000000 /dev/zero >&2; head -c 3000000 /dev/zero"), {}, 60s);

    ASSERT_TRUE(result);
    EXPECT_EQ(result->standardOutput.size(), 3'000'000);
    EXPECT_EQ(result->standardError.size(), 3'000'000);
}

TEST(Shell, KeepsAsMuchOutputAsOneRunMayHoldAndEndsAProgramThatPrintsMore)
{
    const QByteArray half = QByteArray::number(Shell::longestOutput / 2);
    const auto most =
        Shell::run(script(u"most"_s, "head -c " + half + " /dev/zero >&2; head -c " + half + " /dev/zero"), {}, 60s);
    ASSERT_TRUE(most);
    EXPECT_EQ(most->standardOutput.size() + most->standardError.size(), Shell::longestOutput);

    const auto endless = Shell::run(u"/usr/bin/yes"_s, {}, 60s);
    ASSERT_FALSE(endless);
    EXPECT_FALSE(endless.error().timeout);
    EXPECT_THAT(endless.error().message, Says(u"printed more than 32 MiB, so its output was cut off and not used"_s));
}

TEST(Shell, DoesNotWaitForAGrandchildThatKeepsAPipeOpen)
{
    EXPECT_EQ(Shell::outputOf(Shell::run(script(u"leave"_s, "sleep 100 & echo done"), {}, 60s)), "done\n");
}

TEST(Shell, KillsAProgramThatOutlivesItsTimeAndIgnoresTermination)
{
    const auto result = Shell::run(script(u"hang"_s, "trap '' TERM; sleep 100 & echo $! >pid; wait"), {}, 2s);

    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error().timeout);
    const Child::Running grandchild{readFile(u"pid"_s).value_or("").trimmed().toInt()};
    EXPECT_TRUE(waitUntil([&] { return !grandchild.isAlive(); }));
}

TEST(Shell, LogsEveryTimeOutWhetherTheProgramEndsAtOnceOrMustBeKilled)
{
    const QString logs = Sandbox::root() + u"/logs"_s;
    Log::start(logs);
    const QString yielding = script(u"slow"_s, "sleep 100");
    const QString stubborn = script(u"deaf"_s, "trap '' TERM; while :; do sleep 0.1; done");
    for (const QString &program : {yielding, stubborn})
        EXPECT_FALSE(Shell::run(program, {}, 300ms)) << program.toStdString();
    Log::shutdownCleanly();

    const QString log = QString::fromUtf8(readFile(Log::fileURL(logs)).value_or(""));
    for (const QString &program : {yielding, stubborn})
        EXPECT_EQ(log.count(u"WARN: %1 did not finish within 0.3 s"_s.arg(program)), 1) << log.toStdString();
}

TEST(Shell, ReportsAProgramThatCannotStart)
{
    script(u"relative"_s, "true");
    for (const QString &program : {u"/no/such/program"_s, u"bin/relative"_s, writeFile(Sandbox::root() + u"/text"_s)}) {
        const auto result = Shell::run(program, {}, 60s);
        ASSERT_FALSE(result) << program;
        EXPECT_FALSE(result.error().timeout);
    }
}
