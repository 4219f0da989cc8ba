#include "Measure.h"
#include "kit/Child.h"
#include "kit/LargeWorkspace.h"
#include "kit/TestFiles.h"
#include "kit/Workspace.h"
#include "scan/SnapshotScanner.h"
#include "server/MCPServer.h"

#include <QProcess>

namespace {

constexpr int startRounds = 51;
constexpr int repositoryCount = 40;
constexpr int chatCount = 10;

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
