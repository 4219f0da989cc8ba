#include "server/Tools.h"

#include "JsonMatchers.h"
#include "disk/insight/ReportFile.h"
#include "kit/Child.h"
#include "kit/MadeUp.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"
#include "kit/Workspace.h"
#include "kit/server/MadeUpMachine.h"
#include "platform/FileStatus.h"
#include "server/ToolCatalogue.h"

#include <QDir>
#include <QStandardPaths>

#include <unistd.h>

namespace {

constexpr quint64 megabyte = 1 << 20;

class Tools : public testing::Test
{
protected:
    QJsonObject call(const QString &tool, const QByteArray &arguments = "{}") const
    {
        return *MCPServer::callTool(u"tessarune_"_s + tool, parseJsonObject(arguments).value(), machine.probe())
                    .value();
    }

    QJsonObject explain(int pid) const { return *MCPServer::explain(pid, machine.probe()); }

    /// A project with this much CPU in its main checkout.
    ProjectSnapshot &addProject(const QString &name, double cpuPercent)
    {
        ProjectSnapshot project = MadeUp::project(name, {MadeUp::worktree(name + u"-idle"_s)});
        project.listeners = {MadeUp::server(500, 5173, project.rootPath, cpuPercent)};
        return machine.snapshot.projects.emplaceBack(project);
    }

    MadeUpMachine machine;
    const QDateTime now = QDateTime::currentDateTimeUtc();
    /// A worktree of 3 MB that the disk answer calls safe to remove.
    const WorktreeStorage safe{.projectName = u"shop"_s,
                               .bytes = 3 * megabyte,
                               .mergedInto = u"origin/main"_s,
                               .modifiedCount = 0,
                               .untrackedCount = 0,
                               .unpushedCount = 0,
                               .passedTrashChecks = true};
};

} // namespace

TEST_F(Tools, RunningListsBusyProjectsFirstAndFiltersThem)
{
    addProject(u"api"_s, 12.31);
    addProject(u"my-web-app"_s, 12.34);
    addProject(u"shop"_s, 33.333);
    machine.snapshot.projects << MadeUp::project(u"quiet"_s);
    machine.snapshot.issues = {{.message = u"Docker is silent."_s}};

    EXPECT_THAT(call(u"running"_s, R"({"project":"","include_idle":"true"})"), Has(R"({"issues":["Docker is silent."],
        "projects":[{"name":"shop","cpuPercent":33.3,"worktrees":[{"processes":[{"role":"listening on :5173"}]}]},
                    {"name":"api","cpuPercent":12.3}, {"name":"my-web-app"}], "outsideProjects":{}})"));
    const QJsonObject filtered = call(u"running"_s, R"({"project":"MY-WEB","include_idle":1})");
    EXPECT_THAT(filtered,
                Has(R"({"projects":[{"worktrees":[{"isMainCheckout":true}, {"memoryMB":0,"processes":[]}]}]})"));
    EXPECT_FALSE(filtered.contains(u"outsideProjects"));
}

TEST_F(Tools, RunningShowsTheTenBusiestOutsideAndOnlyRunningContainers)
{
    for (int pid = 1; pid <= 10; ++pid)
        machine.snapshot.unownedListeners << MadeUp::server(pid, 80, u"/srv"_s, 5);
    machine.snapshot.unownedListeners.append({.pid = 99,
                                              .command = u"👩‍💻"_s.repeated(400),
                                              .port = -1,
                                              .cpuPercent = 90,
                                              .residentMemoryBytes = 1'572'864,
                                              .state = u"T"_s,
                                              .nice = 5,
                                              .agentChat = u"Claude app"_s});
    machine.snapshot.unownedContainers = {{.id = u"0123456789abcdef"_s, .state = u"Running"_s},
                                          {.state = u"running"_s, .status = u"Up 2 hours (Paused)"_s},
                                          {.state = u"exited"_s}};

    const QJsonValue outside = call(u"running"_s).value(u"outsideProjects");

    EXPECT_THAT(outside, Has(R"({"containers":[{"id":"0123456789ab"}], "processes":[
        {"pid":99,"role":"started by Claude app","memoryMB":2,"suspended":true,"lowPriority":true},
        {"pid":1,"suspended":false,"lowPriority":false},{},{},{},{},{},{},{},{"pid":9}]})"));
    EXPECT_EQ(outside[u"processes"][0][u"command"].toString(), u"👩‍💻"_s.repeated(300));
}

TEST_F(Tools, RunningNamesOnlyAChatThatTheScanSaw)
{
    machine.snapshot.unownedListeners = {{.pid = 99, .command = u"ffmpeg"_s, .port = -1, .agentChat = u"codex"_s}};
    machine.addProcess(50, 1, u"/bin/codex"_s);
    machine.addProcess(99, 50, u"/bin/ffmpeg"_s);
    const auto outside = [&] { return call(u"running"_s).value(u"outsideProjects"); };

    EXPECT_FALSE(outside()[u"processes"][0].toObject().contains(u"chatPID"));
    machine.snapshot.unownedListeners << MadeUp::agentChat(50, u"/srv"_s);
    EXPECT_THAT(outside(), Has(R"({"processes":[{"pid":50},{"pid":99,"chatPID":50}]})"));
}

TEST_F(Tools, ExplainNamesTheInnermostProjectOfTheChatsFolder)
{
    machine.snapshot.projects = {{.name = u"outer"_s, .worktrees = {{.path = u"/w"_s}}},
                                 {.name = u"shop"_s, .worktrees = {{.path = u"/w/shop"_s, .branch = u"main"_s}}}};
    machine.addProcess(812, 1, u"/bin/codex"_s, u"/w/shop/src"_s);
    machine.addProcess(813, 812, u"/bin/sh"_s);
    machine.addProcess(814, 813, u"/bin/ffmpeg"_s, u"/tmp/run"_s);
    machine.usage[814] = {.cpuPercent = 3.26, .userID = int(getuid()), .nice = 10};
    machine.arguments[812] = {u"codex"_s, u"resume"_s};

    const QJsonObject told = explain(814);

    EXPECT_THAT(told, Has(R"({"command":"ffmpeg","cpuPercent":3.3,"workingDirectory":"/tmp/run","shownAsRow":false,
        "ancestors":[{"name":"sh"},{"command":"codex resume"},{"pid":1}], "filedUnder":{"project":"shop"},
        "startedBy":{"kind":"agent chat","pid":812,"workingDirectory":"/w/shop/src"}})"));
    EXPECT_EQ(
        told[u"why"].toString(),
        u"Started by a codex chat (pid 812) opened in /w/shop/src. Velk Zeduv files a chat's processes under the "
        "chat's folder, not their own (/tmp/run), so it counts toward the worktree the chat was opened in. That "
        "folder belongs to shop, worktree /w/shop on branch main. It gets its own row only while it uses 20%+ CPU "
        "or 500 MB+ memory. It runs at nice 10, so it yields the CPU to anything at normal priority (the "
        "dashboard's \"low priority\" tag)."_s);
}

TEST_F(Tools, ExplainTellsEachOriginApart)
{
    machine.addProcess(10, 1, u"/Applications/Claude.app/Contents/MacOS/Claude"_s);
    machine.addProcess(11, 10, u"/bin/claude"_s);
    machine.addProcess(12, 10, u"/bin/node"_s);
    machine.addProcess(13, 11, u"/bin/node"_s, u"/elsewhere"_s);
    machine.addProcess(14, 14, u"/bin/own-parent"_s);
    const std::pair<int, const char *> origins[] = {
        {10, "This is part of Claude app itself"},
        {11, "This is an agent chat itself"},
        {12, "Started from Claude app, so"},
        {13, "opened in an unknown folder. That folder is outside every project"},
        {14, "No agent chat or agent app started it"},
    };
    for (const auto &[pid, sentence] : origins)
        EXPECT_THAT(explain(pid).value(u"why").toString(), Says(sentence));

    EXPECT_THAT(explain(10), Has(R"({"startedBy":null,"filedUnder":null,"cpuPercent":null,"nice":null})"));
    EXPECT_THAT(explain(11), Has(R"({"startedBy":{"kind":"agent app","name":"Claude app","pid":10}})"));
    EXPECT_EQ(explain(14).value(u"ancestors").toArray().size(), 20);
}

TEST_F(Tools, ExplainFilesAProcessAsTheScanFilesIt)
{
    // A bare repository is its project's root, and here it lies inside another project's checkout.
    machine.snapshot.projects = {
        {.name = u"home"_s, .rootPath = u"/w"_s, .worktrees = {{.path = u"/w"_s}}},
        {.name = u"shop"_s, .rootPath = u"/w/shop.git"_s, .worktrees = {{.path = u"/x/feat"_s}}}};
    machine.addProcess(900, 1, u"/bin/git"_s, u"/w/shop.git/hooks"_s);

    EXPECT_THAT(explain(900), Has(R"({"filedUnder":{"project":"shop","worktree":null,"branch":null}})"));
    EXPECT_THAT(explain(900).value(u"why").toString(), Says("That folder belongs to shop, in none of its worktrees."));
}

TEST_F(Tools, ExplainFilesAProcessByItsWorkingFolderAsItReachesIt)
{
    // A sandboxed process sees the worktree at a path that names nothing here.
    const QString root = Sandbox::home() + u"/w"_s;
    const QString feature = root + u"/feat"_s;
    ASSERT_TRUE(QDir().mkpath(feature));
    const auto identity = [](const QString &folder) {
        const auto status = fileIdentity(folder);
        return FolderUsers::Folder{status->device, status->inode};
    };
    machine.snapshot.projects = {
        {.name = u"shop"_s, .rootPath = root, .worktrees = {{.path = root}, {.path = feature, .branch = u"feat"_s}}}};
    machine.addProcess(902, 1, u"/bin/node"_s, u"/sandbox/feat"_s);
    machine.snapshot.folderUsers = FolderUsers{.isKnown = true,
                                               .users = {{.pid = 902,
                                                          .name = u"node"_s,
                                                          .folder = u"/sandbox/feat"_s,
                                                          .within = {identity(feature), identity(root)}}}};

    EXPECT_THAT(explain(902), Has(R"({"filedUnder":{"project":"shop","branch":"feat"}})"));
}

TEST(LiveTools, ExplainFilesAnotherUsersProcessWhoseFoldersCanBeRead)
{
    REQUIRE_OWN_PROCESSES();
    constexpr int nobody = 65534;
    if (!Sandbox::canBecome(nobody))
        GTEST_SKIP() << "The tests may not start a process of another user.";
    const Host host = linuxHost();
    const Workspace workspace;
    const Checkout tree = workspace.repository(u"shop"_s).mergedWorktree(u"feat"_s);
    writeFile(host.places.support + u"/settings.json"_s, workspace.settings().encode());
    // In a mount namespace of its own, where the worktree lies at a path that is an empty folder here.
    const QString here = Sandbox::home() + u"/empty-here"_s;
    QDir().mkpath(here);
    const QString script =
        u"mount --bind '%1' '%2' && cd '%2' && exec setpriv --reuid=%3 --regid=%3 --clear-groups '%4'"_s.arg(
            tree.path, here, QString::number(nobody), Child::program(u"builder"_s));
    const Child shell(
        u"shell"_s, Sandbox::home(),
        {u"spawn"_s, QStandardPaths::findExecutable(u"unshare"_s), u"--mount"_s, u"/bin/sh"_s, u"-c"_s, script});

    EXPECT_THAT(
        *MCPServer::explain(shell.spawned().pid, MCPServer::Probe::live(host)),
        Has(R"({"workingDirectory":")" + here.toUtf8() + R"(","filedUnder":{"project":"shop","branch":"feat"}})"));
}

TEST(LiveTools, ExplainFilesAProcessInABoundPackageOrAnOverlayUnderTheWorktreeThatHoldsIt)
{
    REQUIRE_OWN_PROCESSES();
    constexpr int nobody = 65534;
    const Host host = linuxHost();
    const Workspace workspace;
    const Checkout tree = workspace.repository(u"shop"_s).mergedWorktree(u"feat"_s);
    writeFile(host.places.support + u"/settings.json"_s, workspace.settings().encode());
    const QString home = Sandbox::home();
    const QString package = tree.path + u"/packages/web"_s;
    QDir().mkpath(package);
    // Paths that lie in no project: a package seen a second time, and a copy-on-write view of the worktree.
    const Volume bound(home + u"/web"_s, package);
    const Volume view(home + u"/view"_s, Volume::Layers{tree.path, home + u"/changes"_s, home + u"/notes"_s});
    QList<QStringList> users{{}};
    if (Sandbox::canBecome(nobody))
        users.append({u"user"_s, QString::number(nobody)});
    else
        std::cout << "Skipped another user's: no process here can become user " << nobody << '\n';

    for (const QStringList &user : users) {
        for (const QString &folder : {bound.path(), view.path() + u"/packages/web"_s}) {
            SCOPED_TRACE((folder + u' ' + user.join(u' ')).toStdString());
            // It listens nowhere, so the scan lists it nowhere.
            const Child worker(u"builder"_s, folder, QStringList{u"orphan"_s} + user);
            EXPECT_THAT(*MCPServer::explain(worker.pid(), MCPServer::Probe::live(host)),
                        Has(R"({"filedUnder":{"project":"shop","branch":"feat"}})"));
        }
    }
}

TEST_F(Tools, ExplainTakesNoRowOfAnEndedProcessForTheOneThatGotItsPid)
{
    machine.snapshot.projects = {{.name = u"home"_s, .rootPath = u"/w"_s, .worktrees = {{.path = u"/w"_s}}}};
    machine.snapshot.projects[0].listeners = {MadeUp::server(901, 3000, u"/w"_s)};
    machine.addProcess(901, 1, u"/bin/node"_s, u"/tmp/run"_s);
    machine.usage[901] = {.startTime = u"Tue Jan 6 10:00:00 2026"_s};

    EXPECT_THAT(explain(901), Has(R"({"shownAsRow":false,"filedUnder":null})"));
    machine.usage[901].startTime = machine.snapshot.projects[0].listeners[0].startTime;
    machine.folders[901] = u"/w"_s;
    EXPECT_THAT(explain(901), Has(R"({"shownAsRow":true,"filedUnder":{"project":"home","worktree":"/w"}})"));
}

TEST_F(Tools, ExplainPromisesARowOnlyToWhatTheScanMayList)
{
    const int own = int(getpid());
    machine.addProcess(812, 1, u"/bin/codex"_s, u"/w/shop"_s);
    machine.addProcess(813, 812, u"/usr/bin/make"_s);
    machine.addProcess(own, 812, u"/opt/tessarune"_s);
    machine.addProcess(815, own, u"/usr/bin/git"_s);
    machine.addProcess(816, 812, u"/opt/tessarune"_s);
    for (const int pid : {813, own, 815, 816})
        machine.usage[pid] = {.userID = int(getuid())};
    machine.usage[813].userID += 1;
    const auto promisesARow = [&](int pid) { return explain(pid).value(u"why").toString().contains(u"own row"); };

    for (const int pid : {813, own, 815, 816})
        EXPECT_FALSE(promisesARow(pid)) << pid;
    machine.usage[813].userID = int(getuid());
    EXPECT_TRUE(promisesARow(813));
}

TEST_F(Tools, LoadAndLeftoversWriteWhatIsUnknownAsNull)
{
    machine.pressure = {.totalCPU = 12.36, .top = {{u"ffmpeg"_s, 7, 524'287, u"codex"_s}, {u"Xorg"_s}}};
    machine.leftovers = {
        .orphans = {{.pid = 812}, {.startedAt = now.addSecs(600)}},
        .idleChats = {{.idleSince = now.addSecs(-3659), .chatBytes = 1'468'006, .childBytes = 1'468'006}},
        .simulators = {{.udid = u"AB"_s}},
    };

    EXPECT_THAT(
        call(u"machine_load"_s),
        Has(R"({"totalCPUPercent":12.4,"topApps":[{"cpuPercent":7,"memoryMB":0,"via":"codex"},{"via":null}]})"));
    EXPECT_THAT(*MCPServer::leftovers(machine.probe(), now), Has(R"({"totalMB":3,
        "orphanedProcesses":[{"howToEnd":"kill 812","minutesRunningAlone":null},{"minutesRunningAlone":0}],
        "idleChats":[{"chatMB":1,"childrenMB":1,"memoryMB":3,"idleMinutes":60}],
        "simulators":[{"howToEnd":"xcrun simctl shutdown AB","inUse":null,"minutesSinceLastUse":null}]})"));
}

TEST_F(Tools, DiskGroupsWorktreesAndSaysHowToReclaim)
{
    auto &worktrees = machine.report.worktrees = {safe, safe, safe};
    worktrees[1].inUseBy = {{12, u"node"_s}, {3, u"esbuild"_s}, {10, u"node"_s}};
    worktrees[2].useIsKnown = false;
    worktrees.append({.isMainCheckout = true, .pullRequest = PullRequestRef{4, PullRequestRef::State::closed}});
    worktrees << QList<WorktreeStorage>(11, {.projectName = u"docs"_s});
    machine.report.docker = {
        .categories = {{u"Build Cache"_s, 1, 0, 9, 9}, {u"Containers"_s}, {u"Images"_s, 1, 0, 9, 9}}};

    const QJsonObject told = call(u"disk"_s);

    EXPECT_THAT(told, Has(R"({"fromCache":true,
        "worktrees":{"count":15,"totalMB":null,"measuredMB":9,"unmeasuredCount":12,"inUseCount":1,
        "safeToRemove":{"count":1,"totalMB":3,"worktrees":[{"merged":"merged into origin/main","safeToRemove":true}]},
        "mergedWithChanges":{"count":0,"worktrees":[]},
        "kept":{"count":2,"totalMB":6,"worktrees":[
            {"inUseBy":[{"name":"node","pids":[10,12]},{"name":"esbuild"}],
             "keptBecause":"A process works there, so it was left alone."},
            {"keptBecause":"What runs there could not be read, so it was left alone."}]},
        "closedWithoutMerge":[{"pullRequest":{"number":4,"state":"closed"},"sizeMB":null,"modifiedFiles":null}],
        "largestOthers":[{},{},{},{},{},{},{},{},{},{}]}})"));
    EXPECT_FALSE(told.contains(u"freeGB"));
    EXPECT_THAT(told[u"howToReclaim"][0].toString(), Says("worktree remove"));
    EXPECT_THAT(call(u"disk"_s, R"({"project":"nothing","include_all_worktrees":true,"refresh":true})"),
                Has(R"({"fromCache":false, "worktrees":{"count":0,"all":[]},
                        "howToReclaim":["Docker: docker builder prune; docker image prune -a."]})"));
}

TEST_F(Tools, DiskSpeaksOfTheProjectAskedAboutAndCallsNoUnmeasuredSizeNothing)
{
    WorktreeStorage unmeasured = safe;
    unmeasured.projectName = u"docs"_s;
    unmeasured.bytes.reset();
    machine.report.worktrees = {safe, safe, unmeasured};
    machine.report.docker = {.categories = {{u"Images"_s, 1, 0, 9, 9}}};
    const auto ask = [&](const QByteArray &project) { return call(u"disk"_s, R"({"project":")" + project + "\"}"); };

    EXPECT_THAT(call(u"disk"_s), Has(R"({"summary":[
        "3 worktrees are merged and fully clean: 6.3 MB, not counting 1 whose size was not measured.",
        "Docker can reclaim 9 bytes."],
        "worktrees":{"totalMB":null,"measuredMB":6,"unmeasuredCount":1,
                     "safeToRemove":{"count":3,"totalMB":null,"measuredMB":6,"unmeasuredCount":1}}})"));
    EXPECT_THAT(ask("shop"), Has(R"({"summary":["2 worktrees are merged and fully clean: 6.3 MB."],
        "worktrees":{"totalMB":6,"safeToRemove":{"count":2,"totalMB":6}}})"));
    EXPECT_THAT(ask("docs"), Has(R"({"summary":["1 worktree is merged and fully clean: size not measured."],
        "worktrees":{"totalMB":null,"unmeasuredCount":1}})"));
    EXPECT_THAT(ask("nothing"), Has(R"({"summary":[],"worktrees":{"count":0,"totalMB":0}})"));
    EXPECT_FALSE(ask("shop")[u"worktrees"].toObject().contains(u"unmeasuredCount"));
}

TEST_F(Tools, DiskTakesFromTheSavedReportNeitherItsUsersNorWhatIsGone)
{
    REQUIRE_OWN_PROCESSES();
    const QString used = Sandbox::home() + u"/Work/shop-used"_s;
    QDir().mkpath(used);
    const Child server(u"vite"_s, used, {u"orphan"_s});
    const auto merged = [](const QString &path, QList<ProcessRef> users) {
        return WorktreeStorage{.path = path,
                               .branch = path.section(u'-', -1),
                               .mergedInto = u"origin/main"_s,
                               .modifiedCount = 0,
                               .untrackedCount = 0,
                               .unpushedCount = 0,
                               .inUseBy = std::move(users)};
    };
    const Host host = linuxHost();
    saveReport({.scannedAt = now.addSecs(-3600),
                .worktrees = {merged(used, {{1 << 22, u"node"_s}}), merged(used + u"-trashed"_s, {})}},
               host.places.support);

    EXPECT_THAT(MCPServer::disk({}, MCPServer::Probe::live(host), now),
                Has(R"({"fromCache":true, "worktrees":{"count":1,
                        "largestOthers":[{"branch":"used","inUseBy":[{"name":"vite"}]}]}})"));
}

TEST_F(Tools, DiskUsesTheSavedReportForSixHours)
{
    const Host host = linuxHost();
    const auto ask = [&](bool refresh) {
        return MCPServer::disk({.refresh = refresh}, MCPServer::Probe::live(host), now);
    };

    saveReport({.scannedAt = now.addSecs(-5 * 3600)}, host.places.support);
    EXPECT_THAT(ask(false), Has(R"({"fromCache":true,"ageMinutes":300})"));
    EXPECT_THAT(ask(true), Has(R"({"fromCache":false,"ageMinutes":0})"));

    saveReport({.scannedAt = now.addSecs(-6 * 3600)}, host.places.support);
    EXPECT_THAT(ask(false), Has(R"({"fromCache":false})"));
    EXPECT_THAT(ask(false), Has(R"({"fromCache":true,"ageMinutes":0})"));

    // Saved by a clock that ran ahead, it is of no known age.
    for (const qint64 ahead : {60, 5 * 3600, 30 * 86400}) {
        saveReport({.scannedAt = QDateTime::currentDateTimeUtc().addSecs(ahead)}, host.places.support);
        EXPECT_THAT(ask(false), Has(R"({"fromCache":false,"ageMinutes":0})")) << ahead;
    }
}
