#include "JsonMatchers.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "disk/insight/ReportFile.h"
#include "kit/Child.h"
#include "kit/DockerEngine.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"
#include "kit/Wait.h"
#include "kit/Workspace.h"
#include "platform/Processes.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <atomic>
#include <future>

namespace {

/// Runs a shell command in which "$0" is the built executable and "$1" the argument. There is no display for it, and
/// its wall clock, and that of all it starts, is `ahead` in the future.
QByteArray outputOf(const QString &command, const QString &argument = {}, std::chrono::seconds ahead = 0s)
{
    const auto outcome = Shell::run(u"/bin/sh"_s, {u"-c"_s, command, QStringLiteral(TESSARUNE), argument}, 200s,
                                    {{{u"QT_QPA_PLATFORM"_s, u"none-at-all"_s},
                                      {u"LD_PRELOAD"_s, u"" CLOCK_AHEAD ""_s},
                                      {u"CLOCK_AHEAD_SECONDS"_s, QString::number(ahead.count())}}});
    EXPECT_TRUE(outcome && outcome->exitCode == 0)
        << (outcome ? QString::fromUtf8(outcome->standardError) : outcome.error().message);
    return Shell::outputOf(outcome).value_or("");
}

const QByteArray ping = R"({"id":1,"method":"ping"})";
const QByteArray pong = R"({"jsonrpc":"2.0","id":1,"result":{}})";

/// What the tool said to each call of a file of requests, one a line, in their order. The server's command line may
/// begin with a program that starts it.
QList<QJsonObject> toolAnswers(const QByteArrayList &calls, const QString &startedBy = {})
{
    const QString input =
        writeFile(Sandbox::root() + u"/calls-"_s + QString::number(qHash(calls.join('\n'))), calls.join('\n'));
    QList<QJsonObject> answers;
    for (const QByteArray &reply : outputOf(startedBy + uR"( "$0" mcp <"$1")"_s, input).split('\n')) {
        if (const auto envelope = parseJsonObject(reply))
            answers << parseJsonObject((*envelope)[u"result"][u"content"][0][u"text"].toString().toUtf8()).value();
    }
    return answers;
}

const QByteArray freshDisk =
    R"({"id":1,"method":"tools/call","params":{"name":"tessarune_disk","arguments":{"refresh":true}}})";

} // namespace

TEST(Executable, ServesTheProtocolsOwnClientFromARealWorkspace)
{
    REQUIRE_OWN_PROCESSES();
    ASSERT_TRUE(entryExists(QStringLiteral(TEST_AGENT "/node_modules"))) << "./dev test installs the client.";
    const Host host = linuxHost();
    const Workspace workspace;
    const auto shop = workspace.repository(u"shop"_s);
    const auto used = shop.mergedWorktree(u"used"_s);
    shop.mergedWorktree(u"done"_s);
    shop.mergedWorktree(u"dirty"_s).write(u"notes.txt"_s, QByteArray(100'000, 'x'));
    const QString fetched = Sandbox::root() + u"/fetched"_s;
    shop.git({u"config"_s, u"remote.origin.uploadpack"_s, u"touch "_s + fetched + u"; git-upload-pack"_s});
    writeFile(host.places.support + u"/settings.json"_s, AppSettings{.projectRoots = {workspace.root}}.encode());

    const Child server(u"node"_s, used.path, {u"listen"_s});
    // Its memory keeps the child listed however little CPU a loaded machine leaves it.
    const Child chat(u"codex"_s, shop.path,
                     {u"spawn"_s, Child::program(u"ffmpeg"_s), u"cd"_s, u"/"_s, u"hold"_s, u"510"_s, u"burn"_s});
    const Child idleChat(u"claude"_s, Sandbox::home());
    // Left by a chat that has gone, it is an orphan once it has run alone for a while.
    const Child orphan(u"node"_s, parentPath(writeFile(Sandbox::root() + u"/site/watch.js"_s)), {u"orphan"_s});
    ASSERT_TRUE(waitUntil([&] { return host.processes->inspect(orphan.pid()).value().parentPID == 1; }));
    // A session file may name any process. Only the agent's own is a chat.
    const Child impostor(u"postgres"_s, Sandbox::home());
    for (const Child *named : {&idleChat, &impostor}) {
        writeFile(Sandbox::home() + u"/.claude/sessions/%1.json"_s.arg(named->pid()),
                  compactJson({{u"pid"_s, named->pid()},
                               {u"status"_s, u"idle"_s},
                               {u"statusUpdatedAt"_s, 1},
                               {u"procStart"_s, host.processes->inspect(named->pid()).value().startTime}}));
    }

    const QString calls = uR"({"tessarune_running":{}, "tessarune_explain_process":{"pid":%1},
        "tessarune_machine_load":{}, "tessarune_disk":{}, "tessarune_leftovers":{}})"_s.arg(chat.spawned().pid);
    const QJsonObject told =
        parseJsonObject(outputOf(u"node '" TEST_AGENT "/agent.mjs' \"$0\" \"$1\""_s, calls, 1h)).value();

    EXPECT_THAT(told, Has(R"({"server":{"name":"tessarune"}, "tools":[{"annotations":{"readOnlyHint":true}},
        {"inputSchema":{"required":["pid"]}}, {}, {}, {"name":"tessarune_leftovers"}]})"));
    EXPECT_THAT(told[u"tessarune_running"],
                Has(uR"j({"issues":[], "projects":[{"name":"shop","worktrees":[
        {"branch":"main","processes":[{"role":"started by codex chat","chatPID":%1,"ownFolder":"/"},
                                      {"role":"agent chat (codex)"}]},
        {"branch":"used","processes":[{"role":"listening on :%2"}]}]}]})j"_s.arg(chat.pid())
                        .arg(server.port())));
    EXPECT_THAT(told[u"tessarune_explain_process"],
                Has(R"({"startedBy":{"name":"codex"},"filedUnder":{"branch":"main"},"shownAsRow":true})"));
    EXPECT_THAT(told[u"tessarune_machine_load"][u"topApps"].toArray().toVariantList(),
                testing::Not(testing::IsEmpty()));
    EXPECT_THAT(told[u"tessarune_leftovers"],
                Has(uR"({"idleChats":[{"pid":%1}], "orphanedProcesses":[{"pid":%2}]})"_s.arg(idleChat.pid())
                        .arg(orphan.pid())));
    EXPECT_THAT(told[u"tessarune_disk"], Has(R"({"fromCache":false, "worktrees":{"inUseCount":2,
        "safeToRemove":{"worktrees":[{"branch":"done"}]},
        "mergedWithChanges":{"worktrees":[{"branch":"dirty","untrackedFiles":1}]},
        "kept":{"worktrees":[{"branch":"used","inUseBy":[{"name":"node"}],
                              "keptBecause":"Something is still running there."}]}}})"));

    QJsonObject answers = told;
    answers.remove(u"tools");
    const QString answered = QString::fromUtf8(compactJson(answers));
    EXPECT_THAT(answered, Says(u"Its parent is init or your systemd --user"_s));
    for (const QString &macWords : {u"launchd"_s, u"Mac"_s, u"Activity Monitor"_s})
        EXPECT_THAT(answered, testing::Not(Says(macWords)));

    EXPECT_FALSE(entryExists(fetched));
    EXPECT_FALSE(entryExists(host.places.logs));
    EXPECT_THAT(QDir(host.places.support).entryList(QDir::Files | QDir::Hidden),
                testing::IsSubsetOf({u"disk-insight.json"_s, u"pull-requests.json"_s, u"settings.json"_s}));
    EXPECT_TRUE(loadReport(host.places.support));
}

TEST(Executable, GoesOnAfterHostileLinesAndEndsWithItsInput)
{
    const QByteArray tooLong(17 << 20, 'x');
    const QByteArrayList lines{"\xff\xfe\x01",
                               QByteArray(10 << 20, '['),
                               R"({"id":1,"method":"ping","params":")" + QByteArray(10 << 20, 'x') + "\"}",
                               "",
                               R"({"id":7,"method":7})",
                               R"({"method":7})",
                               R"({"id":1,"method":"ping","params":")" + tooLong + "\"}",
                               QByteArray(tooLong.size(), ' '),
                               R"({"id":9223372036854775808,"method":"ping"})",
                               ping};
    const QString input = writeFile(Sandbox::root() + u"/input"_s, lines.join('\n'));

    const QByteArrayList replies = outputOf(uR"("$0" mcp ignored <"$1")"_s, input).split('\n');

    const QByteArray parseError = R"({"jsonrpc":"2.0","id":null,"error":{"code":-32700,"message":"Parse error"}})";
    const auto isParseError = testing::Truly([](const QByteArray &line) { return line.contains("-32700"); });
    const QByteArray invalid = R"({"jsonrpc":"2.0","id":7,"error":{"code":-32600,"message":"Invalid Request"}})";
    const QByteArray largeID = R"({"jsonrpc":"2.0","id":9223372036854775808,"result":{}})";
    EXPECT_THAT(replies,
                testing::ElementsAre(isParseError, isParseError, pong, invalid, parseError, largeID, pong, ""));
    EXPECT_FALSE(entryExists(linuxHost().places.support));
}

TEST(Executable, SaysInEveryAnswerThatTheSettingsCouldNotBeReadAndWritesNothing)
{
    const Host host = linuxHost();
    const Workspace workspace;
    workspace.repository(u"shop"_s).mergedWorktree(u"done"_s);
    const QByteArray intact = workspace.settings().encode().trimmed();
    const QByteArray damaged[] = {intact.chopped(1), intact.chopped(1) + R"(,"diskProtectedPaths":7})",
                                  intact.chopped(1) + R"(,"padding":")" + QByteArray(AppSettings::largestFile, ' ')
                                      + "\"}"};
    const QString input = writeFile(Sandbox::root() + u"/input"_s,
                                    R"({"id":1,"method":"tools/call","params":{"name":"tessarune_running"}}
{"id":2,"method":"tools/call","params":{"name":"tessarune_explain_process","arguments":{"pid":1}}}
{"id":3,"method":"tools/call","params":{"name":"tessarune_disk","arguments":{"refresh":true}}}
{"id":4,"method":"tools/call","params":{"name":"tessarune_disk"}})");
    const QString sentence = u"Settings could not be read. Defaults stand in for what was damaged, so check your "
                             "never-clean folders before you clean. The file is kept at ~/.local/share/Tessarune/"
                             "settings.json."_s;
    const QString kept = u"The settings could not be read, so the checks before a move to the Trash did not run and it "
                         "was left alone."_s;

    for (const QByteArray &contents : damaged) {
        SCOPED_TRACE(contents.constData());
        const QString settings = writeFile(host.places.support + u"/settings.json"_s, contents);

        const QByteArrayList replies = outputOf(uR"("$0" mcp <"$1")"_s, input).split('\n');

        ASSERT_EQ(replies.size(), 5);
        for (const QByteArray &reply : replies.first(4)) {
            const QJsonObject result = parseJsonObject(reply).value()[u"result"].toObject();
            EXPECT_THAT(result, Has(R"({"isError":false})"));
            const QJsonObject told =
                parseJsonObject(result[u"content"][0][u"text"].toString().toUtf8()).value_or(QJsonObject());
            EXPECT_EQ(told.contains(u"notes") ? told[u"notes"][0] : told[u"issues"][0], sentence);
            // Neither its ignore list nor its never-clean folders are known, and the merged worktree says so.
            if (told.contains(u"worktrees")) {
                EXPECT_THAT(told[u"worktrees"],
                            Has(uR"({"safeToRemove":{"count":0}, "kept":{"worktrees":[{"branch":"done",
                                     "keptBecause":"%1"}]}})"_s.arg(kept)));
            }
        }
        EXPECT_EQ(readFile(settings), contents);
        EXPECT_THAT(QDir(host.places.support).entryList(QDir::Files | QDir::Hidden),
                    testing::ElementsAre(u"settings.json"_s));
    }
}

TEST(Executable, WithoutAHomeFolderWritesNothingAndSaysSo)
{
    REQUIRE_OWN_PROCESSES();
    const QString working = Sandbox::root() + u"/working"_s;
    ASSERT_TRUE(QDir().mkpath(working));
    const QString input = writeFile(Sandbox::root() + u"/input"_s,
                                    R"({"id":1,"method":"tools/call","params":{"name":"tessarune_running"}}
{"id":2,"method":"tools/call","params":{"name":"tessarune_disk","arguments":{"refresh":true}}}
{"id":3,"method":"tools/call","params":{"name":"tessarune_disk"}}
{"id":4,"method":"tools/call","params":{"name":"tessarune_leftovers"}})");
    // A folder that is not there, where it could be made, as "/nonexistent" could by root.
    const QString missing = Sandbox::root() + u"/nonexistent"_s;
    const QString sentence = u"HOME names no home folder, so Velk Zeduv has no folder of its own: no saved settings "
                             "were read, and nothing is saved."_s;
    const QString refusal = u"Velk Zeduv did not start: HOME names no home folder, so Velk Zeduv has no folder of its "
                            "own for its settings and its log.\n1\n"_s;
    for (const QString &home : {QString(), missing, u"/"_s}) {
        SCOPED_TRACE(home.isNull() ? u"no HOME"_s : home);
        // The root of the file system is read-only for it, so that no fault can write there, and its working folder
        // is one that must stay empty.
        const QString setHome = home.isNull() ? u"-u HOME"_s : u"HOME=%1"_s.arg(home);
        const auto withoutHome = [&](const QString &command) {
            return uR"sh(unshare --mount sh -c 'mount --bind "$2" "$2" && mount -o remount,bind,ro / && cd "$2/working" )sh"
                   uR"sh(&& exec env -u XDG_DATA_HOME -u XDG_STATE_HOME -u TESSARUNE_SUPPORT_DIR %1 sh -c "$3" "$0" )sh"
                   uR"sh("$1"' "$0" "$1" "$(dirname "$1")" ')sh"_s.arg(setHome)
                + command + u'\'';
        };

        const QByteArrayList replies = outputOf(withoutHome(uR"("$0" mcp <"$1")"_s), input).split('\n');

        ASSERT_EQ(replies.size(), 5);
        QList<QJsonObject> told;
        for (const QByteArray &reply : replies.first(4)) {
            told << parseJsonObject(
                        parseJsonObject(reply).value()[u"result"][u"content"][0][u"text"].toString().toUtf8())
                        .value_or(QJsonObject());
        }
        for (const QJsonObject &answer : told.first(3))
            EXPECT_EQ(answer.contains(u"notes") ? answer[u"notes"][0] : answer[u"issues"][0], sentence);
        // Without a home folder no chat is known, which is not to say that none is idle.
        EXPECT_EQ(told[3][u"notes"][0],
                  u"HOME names no home folder, so Velk Zeduv has no folder of its own: the agent "
                  "chats, whose records are kept there, were not looked at."_s);
        EXPECT_EQ(QString::fromUtf8(outputOf(withoutHome(uR"("$0" 2>&1; echo $?)"_s), input)), refusal);
        EXPECT_THAT(QDir(working).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                    testing::IsEmpty());
        EXPECT_FALSE(entryExists(missing));
        EXPECT_FALSE(entryExists(linuxHost().places.support) || entryExists(linuxHost().places.logs));
    }
}

TEST(Executable, TakesNoProcessListOfAnotherPidNamespaceForItsOwn)
{
    REQUIRE_OWN_PROCESSES();
    // It is the first process of a namespace of its own, while "/proc" lists the tests' namespace, which has a first
    // process of its own too.
    const QString input = writeFile(Sandbox::root() + u"/input"_s,
                                    R"({"id":1,"method":"tools/call","params":{"name":"tessarune_running"}})");
    const QByteArray reply = outputOf(uR"(unshare --pid --fork "$0" mcp <"$1")"_s, input);

    const QJsonObject told =
        parseJsonObject(parseJsonObject(reply).value()[u"result"][u"content"][0][u"text"].toString().toUtf8()).value();
    EXPECT_THAT(told[u"issues"][0].toString(), Says("so it cannot tell what is running"));
}

TEST(Executable, EndsQuietlyWhenNobodyReadsItsReplies)
{
    const QString endless = QString::fromUtf8(ping);

    EXPECT_EQ(outputOf(uR"(yes "$1" | "$0" mcp >&-; echo $?)"_s, endless), "0\n");
    EXPECT_EQ(outputOf(uR"({ yes "$1" | "$0" mcp; echo $? >status; } | head -n 1; cat status)"_s, endless),
              pong + "\n0\n");
}

TEST(Executable, WritesNumbersWithAPointInACommaLocale)
{
    outputOf(u"localedef -i de_DE -f ISO-8859-1 ./comma"_s);
    const QString inLocale = u"LOCPATH=$PWD LC_ALL=comma "_s;
    ASSERT_EQ(outputOf(inLocale + u"locale decimal_point"_s), ",\n");
    saveReport({.scannedAt = QDateTime::currentDateTimeUtc(),
                .freeBytes = 123'456'789'012,
                .tooling = {{.bytes = 1'500'000'000}}},
               linuxHost().places.support);

    const QString request = uR"({"id":1,"method":"tools/call","params":{"name":"tessarune_disk"}})"_s;
    const QString reply = QString::fromUtf8(outputOf(uR"(echo "$1" | )"_s + inLocale + uR"("$0" mcp)"_s, request));

    EXPECT_THAT(reply, testing::AllOf(Says(R"(\"freeGB\": 123.5,)"), Says("holds 1.5 GB")));
}

TEST(Executable, NeverLeavesOrReadsAHalfWrittenReportBesideTheApplication)
{
    const Host host = linuxHost();
    const Workspace workspace;
    workspace.repository(u"shop"_s).mergedWorktree(u"done"_s);
    writeFile(host.places.support + u"/settings.json"_s, workspace.settings().encode());
    const QByteArray scanAndSave =
        R"({"id":1,"method":"tools/call","params":{"name":"tessarune_disk","arguments":{"refresh":true}}})";
    const QByteArray readSaved = R"({"id":2,"method":"tools/call","params":{"name":"tessarune_disk"}})";
    const QString input =
        writeFile(Sandbox::root() + u"/input"_s, QByteArrayList(5, scanAndSave + '\n' + readSaved).join('\n'));
    // The application's report is large, so that a write that is not atomic would be caught halfway.
    const DiskInsightReport fromTheApplication{.scannedAt = QDateTime::currentDateTimeUtc(),
                                               .notes = QStringList(20'000, u"Saved by the application."_s)};
    saveReport(fromTheApplication, host.places.support);

    std::atomic<bool> answered = false;
    auto server = std::async(std::launch::async, [&] {
        const QByteArray replies = outputOf(uR"("$0" mcp <"$1")"_s, input);
        answered = true;
        return replies;
    });
    auto reader = std::async(std::launch::async, [&] {
        int whole = 0;
        for (; !answered; ++whole) {
            if (!loadReport(host.places.support))
                return -1;
        }
        return whole;
    });
    while (!answered)
        saveReport(fromTheApplication, host.places.support);
    EXPECT_GT(reader.get(), 0);

    // A report that it found damaged, the server would have scanned for again.
    const QByteArray replies = server.get();
    EXPECT_EQ(replies.count(R"(\"fromCache\": false)"), 5);
    EXPECT_EQ(replies.count(R"(\"fromCache\": true)"), 5);
    EXPECT_THAT(QDir(host.places.support).entryList(QDir::Files | QDir::Hidden),
                testing::IsSubsetOf({u"disk-insight.json"_s, u"pull-requests.json"_s, u"settings.json"_s}));
}

TEST(Executable, FilesACleanWorktreeThatTheChecksKeepWhereTheAgentSeesWhyAndCountsAlike)
{
    REQUIRE_OWN_PROCESSES();
    const Host host = linuxHost();
    const Workspace workspace;
    const auto shop = workspace.repository(u"shop"_s);
    writeFile(shop.path + u"/.git/info/exclude"_s, "/.tessarune-keep\n");
    shop.mergedWorktree(u"done"_s);
    const auto dirty = shop.mergedWorktree(u"dirty"_s);
    dirty.write(u"notes.txt"_s, "draft");
    // Work that is not committed counts as such, whatever else holds the worktree.
    const Child writer(u"vim"_s, dirty.path);
    const auto locked = shop.mergedWorktree(u"locked"_s);
    shop.git({u"worktree"_s, u"lock"_s, locked.path});
    shop.mergedWorktree(u"marked"_s).write(u".tessarune-keep"_s, "");
    const Child server(u"node"_s, shop.mergedWorktree(u"served"_s).path, {u"listen"_s});
    const Child editor(u"vim"_s, shop.mergedWorktree(u"edited"_s).path);
    QMap<QString, QString> kept{{u"locked"_s, u"It is locked in Git."_s},
                                {u"marked"_s, u".tessarune-keep"_s},
                                {u"served"_s, u"Something is still running there."_s},
                                {u"edited"_s, u"vim works in it"_s}};
    const DockerEngine engine;
    if (engine.problem().isEmpty()) {
        engine.run({.name = u"contained"_s, .mounts = {shop.mergedWorktree(u"contained"_s).path}});
        kept.insert(u"contained"_s, u"running there"_s);
    }
    AppSettings settings = workspace.settings();
    settings.diskProtectedPaths << shop.mergedWorktree(u"never-clean"_s).path;
    kept.insert(u"never-clean"_s, u"never be cleaned"_s);
    writeFile(host.places.support + u"/settings.json"_s, settings.encode());

    const QJsonObject told = toolAnswers({freshDisk}).value(0);

    EXPECT_THAT(told, Has(R"({"worktrees":{"safeToRemove":{"count":1,"worktrees":[{"branch":"done"}]},
        "mergedWithChanges":{"count":1,"worktrees":[{"branch":"dirty","untrackedFiles":1,"inUseBy":[{"name":"vim"}]}]}}})"));
    const QJsonArray keptEntries = told[u"worktrees"][u"kept"][u"worktrees"].toArray();
    QMap<QString, QString> reasons;
    for (const QJsonValue &entry : keptEntries)
        reasons.insert(entry[u"branch"].toString(), entry[u"keptBecause"].toString());
    EXPECT_THAT(reasons.keys(), testing::UnorderedElementsAreArray(kept.keys()));
    for (const auto &[branch, reason] : kept.asKeyValueRange())
        EXPECT_THAT(reasons.value(branch), Says(reason)) << branch;
    EXPECT_EQ(told[u"worktrees"][u"kept"][u"count"], kept.size());
    // The writer, the node server, the editor and the container, but not a lock, a keep file or a never-clean folder.
    EXPECT_EQ(told[u"worktrees"][u"inUseCount"], kept.size() - 2);
    const QStringList summary = mapped(told[u"summary"].toArray().toVariantList(), &QVariant::toString);
    ASSERT_EQ(summary.size(), 2) << summary.join(u" ");
    EXPECT_TRUE(summary[0].startsWith(u"1 worktree is merged and fully clean: ")) << summary[0];
    EXPECT_TRUE(summary[1].startsWith(u"1 more merged worktree has uncommitted")) << summary[1];
    const QString advice = told[u"howToReclaim"][0].toString();
    EXPECT_THAT(advice,
                testing::AllOf(Says(u"removes ignored files"_s), Says(u"\"refresh\": true"_s),
                               testing::Not(Says(u"refuses if"_s))));
}

TEST(Executable, TakesASavedReportOverItsLimitForUnreadableAndSaysSo)
{
    const Host host = linuxHost();
    const Workspace workspace;
    workspace.repository(u"shop"_s).mergedWorktree(u"done"_s);
    writeFile(host.places.support + u"/settings.json"_s, workspace.settings().encode());
    const QString note(1 << 10, u'n');
    const auto reportOf = [&](qint64 bytes) {
        return DiskInsightReport{.scannedAt = QDateTime::currentDateTimeUtc(),
                                 .notes = QStringList(bytes / note.size(), note)};
    };
    const QByteArray savedDisk = R"({"id":1,"method":"tools/call","params":{"name":"tessarune_disk"}})";

    saveReport(reportOf(largestReport - (1 << 20)), host.places.support);
    EXPECT_THAT(toolAnswers({savedDisk}).value(0), Has(R"({"fromCache":true})"));

    saveReport(reportOf(largestReport + 1), host.places.support);
    const QJsonObject told = toolAnswers({savedDisk}).value(0);
    EXPECT_THAT(told, Has(R"({"fromCache":false,"worktrees":{"safeToRemove":{"count":1}}})"));
    EXPECT_THAT(told[u"notes"][0].toString(), Says(u"larger than 4 MiB, so it was not read"_s));
    EXPECT_LT(QFileInfo(host.places.support + u"/disk-insight.json"_s).size(), 1 << 20);
}

TEST(Executable, SaysInItsAnswersHowManyProcessesItCouldNotSeeInto)
{
    REQUIRE_OWN_PROCESSES();
    constexpr int nobody = 65534;
    const Host host = linuxHost();
    const Workspace workspace;
    const auto hidden = workspace.repository(u"shop"_s).mergedWorktree(u"hidden"_s);
    writeFile(host.places.support + u"/settings.json"_s, workspace.settings().encode());
    // Without the right to look into any process, as an ordinary user has none. A process that holds more rights
    // than the server is then as closed to it as another user's.
    const QString withoutPrivilege = u"setpriv --bounding-set=-sys_ptrace,-dac_read_search"_s;
    const QByteArrayList calls{R"({"id":1,"method":"tools/call","params":{"name":"tessarune_running"}})", freshDisk};
    const auto unreadCount = [&] {
        const QList<QJsonObject> told = toolAnswers(calls, withoutPrivilege);
        const QRegularExpression sentence(u"The working folders of (\\d+) process(es)? could not be read"_s);
        const auto count = [&](const QJsonValue &texts) {
            const auto found = sentence.match(texts.toVariant().toStringList().join(u'\n'));
            return found.hasMatch() ? found.captured(1).toInt() : 0;
        };
        EXPECT_EQ(count(told.value(0)[u"issues"]), count(told.value(1)[u"notes"]));
        return count(told.value(0)[u"issues"]);
    };
    const int before = unreadCount();

    // What keeps its folders to itself, as an agent for keys does on every machine, and another user's server.
    const Child agentForKeys(u"ssh-agent"_s, hidden.path, {u"undumpable"_s});
    std::optional<Child> stranger;
    if (Sandbox::canBecome(nobody))
        stranger.emplace(u"node"_s, hidden.path, QStringList{u"user"_s, QString::number(nobody), u"listen"_s});

    EXPECT_EQ(unreadCount(), before + (stranger ? 2 : 1));
    const QByteArray explain = uR"({"id":1,"method":"tools/call","params":{"name":"tessarune_explain_process",)"
                               uR"("arguments":{"pid":%1}}})"_s.arg(agentForKeys.pid())
                                   .toUtf8();
    const QJsonObject explained = toolAnswers({explain}, withoutPrivilege).value(0);
    EXPECT_THAT(explained[u"issues"][0].toString(),
                Says(u"The working folder of process %1 could not be read"_s.arg(agentForKeys.pid())));
}

TEST(Executable, SaysInItsAnswersThatGitDidNotFinishInTime)
{
    REQUIRE_OWN_PROCESSES();
    const Host host = linuxHost();
    const Workspace workspace;
    const auto shop = workspace.repository(u"shop"_s);
    shop.mergedWorktree(u"done"_s);
    shop.mergedWorktree(u"slow"_s);
    writeFile(host.places.support + u"/settings.json"_s, workspace.settings().encode());
    // Git's status of one worktree never ends, while all else of Git works.
    const QString realGit = Sandbox::root() + u"/git"_s;
    ASSERT_TRUE(QFile::copy(u"/usr/bin/git"_s, realGit));
    const QString slowGit = writeFile(Sandbox::root() + u"/slow-git"_s,
                                      uR"(#!/bin/sh
case "$*" in *shop-slow*status*) exec sleep 100 ;; esac
exec %1 "$@"
)"_s.arg(realGit)
                                          .toUtf8());
    QFile(slowGit).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
    const Volume wrapped(u"/usr/bin/git"_s, slowGit);

    // Both wait out the same time-out side by side.
    auto running = std::async(std::launch::async, [&] {
        return toolAnswers({R"({"id":1,"method":"tools/call","params":{"name":"tessarune_running"}})"}).value(0);
    });
    const QJsonObject disk = toolAnswers({freshDisk}).value(0);

    const QString timedOut = u"In shop, Git did not finish in time (1 run), so some of its facts are unknown"_s;
    EXPECT_THAT(disk[u"notes"].toVariant().toStringList(), testing::Contains(Says(timedOut)));
    EXPECT_THAT(running.get()[u"issues"].toVariant().toStringList(), testing::Contains(Says(timedOut)));
    EXPECT_THAT(disk, Has(R"({"worktrees":{"safeToRemove":{"worktrees":[{"branch":"done"}]},
        "mergedWithChanges":{"worktrees":[{"branch":"slow","untrackedFiles":null}]}}})"));
}
