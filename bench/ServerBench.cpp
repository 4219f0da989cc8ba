#include "Measure.h"
#include "base/Files.h"
#include "base/Json.h"
#include "disk/insight/ReportFile.h"
#include "kit/Child.h"
#include "kit/LargeWorkspace.h"
#include "kit/TestFiles.h"
#include "kit/Workspace.h"
#include "scan/SnapshotScanner.h"
#include "server/MCPServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char **environ;

namespace {

constexpr int startRounds = 51;
constexpr int repositoryCount = 40;
constexpr int chatCount = 10;
constexpr qsizetype longLine = qsizetype(300) << 20;
constexpr double mostMebibytes = 200;
constexpr qint64 largeReport = qint64(64) << 20;
constexpr int reportWorktrees = 2'000;
/// Under the limit of what is read at all, so that only the settings' own limit keeps it out.
constexpr qint64 largeSettings = qint64(60) << 20;

struct Answered {
    double peakMebibytes = 0;
    QByteArray replies;
};

/// What `tessarune mcp` answered to the file, and the most memory that it held meanwhile.
Answered answerOf(const QString &input)
{
    const QByteArray in = QFile::encodeName(input);
    const QByteArray out = in + ".replies";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, in.constData(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    QByteArray program(TESSARUNE);
    QByteArray mode("mcp");
    char *arguments[] = {program.data(), mode.data(), nullptr};
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environ), 0);
    posix_spawn_file_actions_destroy(&actions);

    int status = 0;
    rusage usage{};
    EXPECT_EQ(::wait4(pid, &status, 0, &usage), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    return {.peakMebibytes = double(usage.ru_maxrss) / 1024, .replies = readFile(QFile::decodeName(out)).value_or("")};
}

TEST(Server, StartsAlmostAsFastAsAnEmptyProgram)
{
    const QString ping = writeFile(Sandbox::root() + u"/ping"_s, R"({"id":1,"method":"ping"})");
    const auto start = [&](const QString &program) {
        QProcess process;
        process.setStandardInputFile(ping);
        process.start(program, {u"mcp"_s});
        EXPECT_TRUE(process.waitForFinished() && process.exitCode() == 0);
        return process.readAll();
    };

    const auto times = medianMilliseconds({[&] { start(QStringLiteral(EMPTY_PROGRAM)); },
                                           [&] { EXPECT_TRUE(start(QStringLiteral(TESSARUNE)).contains("result")); }},
                                          startRounds);
    reportRatio("Start, ping and exit / an empty program, same libraries", times[1], times[0], 1.5);
}

TEST(Server, HoldsLittleOfALineFarLongerThanAnyRequest)
{
    const QByteArray ping = R"({"id":1,"method":"ping"})"
                            "\n";
    const QString pingOnly = writeFile(Sandbox::root() + u"/ping"_s, ping);
    const QString flood = Sandbox::root() + u"/flood"_s;
    QFile file(flood);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"id":2,"method":"ping","params":")");
    const QByteArray piece(1 << 20, 'x');
    for (qsizetype written = 0; written < longLine; written += piece.size())
        file.write(piece);
    file.write("\"}\n" + ping);
    file.close();

    const Answered pinged = answerOf(pingOnly);
    const Answered flooded = answerOf(flood);

    EXPECT_EQ(flooded.replies.count("Parse error"), 1);
    EXPECT_TRUE(flooded.replies.endsWith(pinged.replies));
    reportRatio("Peak memory with a 300 MB line / the 200 MiB allowed", flooded.peakMebibytes, mostMebibytes, 1, "MiB");
    reportRatio("Peak memory with a 300 MB line / with a ping", flooded.peakMebibytes, pinged.peakMebibytes, 3, "MiB");
}

/// Saves a report of about `bytes` whose every part an answer repeats: worktrees that exist, tooling and notes. It is
/// written in pieces, for the most memory that we ever held would count as the server's too.
void saveLargeReport(qint64 bytes, const Places &places)
{
    QFile file(places.support + u"/disk-insight.json"_s);
    ASSERT_TRUE(QDir().mkpath(places.support) && file.open(QIODevice::WriteOnly));
    file.write(R"({"scannedAt":")" + isoText(QDateTime::currentDateTimeUtc()).toUtf8() + R"(","worktrees":[)");
    for (int index = 0; index < reportWorktrees; ++index) {
        const QByteArray path = QFile::encodeName(places.home + u"/Work/worktree-%1"_s.arg(index));
        QDir().mkpath(QFile::decodeName(path));
        file.write(QByteArray(index > 0 ? "," : "") + R"({"path":")" + path
                   + R"(","projectName":"shop","branch":"feature","isMainCheckout":false,"bytes":1,"inUseBy":[]})");
    }
    file.write(R"(],"tooling":[{"path":"/t","tool":"Codex","bytes":1,"parts":[)");
    const QByteArray part = R"({"name":"session","bytes":1})";
    for (qint64 written = 0; written < bytes / 2; written += part.size() + 1)
        file.write(QByteArray(written > 0 ? "," : "") + part);
    file.write(R"(]}],"launchAgents":[],"skippedMounts":[],"notes":[)");
    const QByteArray note = '"' + QByteArray(1 << 10, 'n') + '"';
    for (qint64 written = 0; written < bytes / 2; written += note.size() + 1)
        file.write(QByteArray(written > 0 ? "," : "") + note);
    file.write("]}");
}

/// Settings of about `bytes` that are whole and valid: a long list of never-clean folders.
void saveLargeSettings(qint64 bytes, const AppSettings &settings, const Places &places)
{
    QFile file(places.support + u"/settings.json"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(settings.encode().trimmed().chopped(1) + R"(,"diskProtectedPaths":[)");
    const QByteArray path = R"("/nowhere/a/folder/that/the/user/keeps/from/every/cleanup")";
    for (qint64 written = 0; written < bytes; written += path.size() + 1)
        file.write(QByteArray(written > 0 ? "," : "") + path);
    file.write("]}");
}

TEST(Server, HoldsLittleOfLargeSavedFiles)
{
    const Host host = currentHost();
    const Workspace workspace;
    workspace.repository(u"shop"_s).mergedWorktree(u"done"_s);
    writeFile(host.places.support + u"/settings.json"_s, workspace.settings().encode());
    const QString askAll = writeFile(
        Sandbox::root() + u"/disk"_s,
        R"({"id":1,"method":"tools/call","params":{"name":"tessarune_disk","arguments":{"include_all_worktrees":true}}})");
    const auto answerTo = [&](qint64 bytes) {
        saveLargeReport(bytes, host.places);
        return answerOf(askAll);
    };

    const Answered large = answerTo(largeReport);
    const Answered limit = answerTo(largestReport - (qint64(512) << 10));

    saveLargeSettings(largeSettings, workspace.settings(), host.places);
    const Answered settings = answerOf(writeFile(
        Sandbox::root() + u"/running"_s, R"({"id":1,"method":"tools/call","params":{"name":"tessarune_running"}})"));

    EXPECT_TRUE(large.replies.contains("so it was not read"));
    EXPECT_TRUE(limit.replies.contains(R"(\"fromCache\": true)"));
    EXPECT_TRUE(settings.replies.contains("Settings could not be read"));
    reportRatio("Peak memory with a saved report of 64 MiB / the 200 MiB allowed", large.peakMebibytes, mostMebibytes,
                1, "MiB");
    reportRatio("Peak memory with one just under the limit, all of it asked for / the 200 MiB allowed",
                limit.peakMebibytes, mostMebibytes, 1, "MiB");
    reportRatio("Peak memory with settings of 60 MiB / the 200 MiB allowed", settings.peakMebibytes, mostMebibytes, 1,
                "MiB");
}

TEST(Server, RunningAddsLittleToTheScan)
{
    const Host host = currentHost();
    const AppSettings settings = Workspace().settings();
    const QStringList checkouts = buildLargeWorkspace(settings.projectRoots.first(), repositoryCount);
    writeFile(host.places.support + u"/settings.json"_s, settings.encode());
    std::vector<std::unique_ptr<Child>> chats;
    for (const QString &checkout : checkouts.first(chatCount)) {
        chats.push_back(std::make_unique<Child>(u"codex"_s, checkout,
                                                QStringList{u"spawn"_s, Child::program(u"node"_s), u"listen"_s}));
    }

    const QByteArray request =
        R"({"id":1,"method":"tools/call","params":{"name":"tessarune_running","arguments":{"include_idle":true}}})";
    const auto ask = [&](const Host &asked) {
        EXPECT_EQ(MCPServer::reply(request, MCPServer::Probe::live(asked))->count("listening on"), chatCount);
    };

    // A host that was asked a moment ago knows the CPU figures at once. A new one has to wait for a second sample.
    const auto times = medianMilliseconds({[&] { SnapshotScanner(host).scanResult(settings); }, [&] { ask(host); },
                                           [] { currentHost().processes->usage(); }, [&] { ask(currentHost()); }},
                                          15);
    reportRatio("tessarune_running for 200 worktrees / the full scan", times[1], times[0], 1.1);
    reportRatio("The first such call / the longer of scan and CPU sampling", times[3], std::max(times[0], times[2]),
                1.1);
}

} // namespace
