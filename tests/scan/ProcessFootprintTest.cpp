#include "scan/ProcessFootprint.h"

#include "ScriptedMac.h"
#include "base/Paths.h"
#include "kit/Child.h"
#include "kit/Volume.h"
#include "scan/RunningApplications.h"

#include <QDir>

TEST(ProcessFootprint, KnowsEveryFolderThatAProcessUses)
{
    const auto folder = [](const QString &name) {
        return parentPath(writeFile(Sandbox::home() + u"/%1/main.js"_s.arg(name)));
    };
    const QString working = folder(u"working"_s);
    const QString named = folder(u"named"_s);
    const QString link = Sandbox::home() + u"/link"_s;
    QFile::link(named, link);
    const QString option = folder(u"option"_s);
    const QString relative = folder(u"relative"_s);
    const QString ours = folder(u"ours"_s);
    const Child child(u"shell"_s, ours,
                      {u"spawn"_s, Child::program(u"node"_s), u"cd"_s, working, link + u"/main.js"_s,
                       u"--root="_s + option, u"../relative/main.js"_s});
    const Child direct(u"shell"_s, folder(u"direct"_s));

    const ProcessFootprint footprint = ProcessFootprint::current(linuxHost()).value();

    const int pid = child.spawned().pid;
    const auto used = [&](const QString &folder) {
        const auto user = footprint.user(folder);
        return user ? std::tuple(user->pid, user->name, user->folder, user->use)
                    : std::tuple(0, QString(), QString(), ProcessFootprint::Use{});
    };
    EXPECT_EQ(used(working), std::tuple(pid, u"node"_s, working, ProcessFootprint::Use::workingFolder));
    EXPECT_EQ(used(link), std::tuple(pid, u"node"_s, named + u"/main.js"_s, ProcessFootprint::Use::argument));
    for (const QString &used : {option, relative, Sandbox::root() + u"/bin"_s})
        EXPECT_TRUE(footprint.user(used)) << used;
    for (const QString &unused : {ours, Sandbox::home() + u"/direct"_s, working.chopped(1), u"/"_s, QString()})
        EXPECT_FALSE(footprint.user(unused)) << unused;
}

TEST(ProcessFootprint, FindsWhoWorksInAFolderWhicheverPathReachesIt)
{
    REQUIRE_OWN_PROCESSES();
    const QString kept = parentPath(parentPath(writeFile(Sandbox::home() + u"/kept/src/main.js"_s)));
    const QString other = parentPath(writeFile(Sandbox::home() + u"/other/main.js"_s));
    const Volume bound(Sandbox::home() + u"/bound"_s, kept);
    // Our own children are not counted, so these work one step below.
    const QStringList node{u"spawn"_s, Child::program(u"node"_s)};
    const Child throughTheMount(u"shell"_s, bound.path() + u"/src"_s, node);
    const Child besideIt(u"shell"_s, other, node);
    const int through = throughTheMount.spawned().pid;
    const int beside = besideIt.spawned().pid;

    const auto workerIn = [](const QString &folder) {
        const ProcessFootprint footprint = ProcessFootprint::current(linuxHost()).value();
        const auto worker = footprint.user(folder);
        EXPECT_EQ(FirstUsers(footprint.entries).of(folder), worker) << folder;
        return worker ? worker->pid : 0;
    };
    EXPECT_EQ(workerIn(kept), through);
    EXPECT_EQ(workerIn(kept + u"/src"_s), through);
    EXPECT_EQ(workerIn(Sandbox::home() + u"/other"_s), beside);

    // A folder moved away, as into the Trash, is asked about where it went.
    const QString moved = Sandbox::home() + u"/moved"_s;
    ASSERT_TRUE(QDir().rename(Sandbox::home() + u"/other"_s, moved));
    ASSERT_TRUE(QDir().rename(Sandbox::home() + u"/kept"_s, Sandbox::home() + u"/kept-moved"_s));
    EXPECT_EQ(workerIn(moved), beside);
    EXPECT_EQ(workerIn(Sandbox::home() + u"/kept-moved"_s), through);
    EXPECT_EQ(workerIn(Sandbox::home() + u"/nothing"_s), 0);
}

TEST(ProcessFootprint, FindsWhoWorksInAFolderInsideOneThroughAMountOfThatFolder)
{
    REQUIRE_OWN_PROCESSES();
    const QString repository = Sandbox::home() + u"/monorepo"_s;
    const QString web = parentPath(writeFile(repository + u"/packages/web/index.js"_s));
    const QString api = parentPath(writeFile(repository + u"/packages/api/index.js"_s));
    const QString base = parentPath(parentPath(writeFile(Sandbox::home() + u"/base/src/main.js"_s)));
    const Volume package(Sandbox::home() + u"/web"_s, web);
    const Volume view(Sandbox::home() + u"/view"_s,
                      Volume::Layers{base, Sandbox::home() + u"/changes"_s, Sandbox::home() + u"/notes"_s});
    const QStringList node{u"spawn"_s, Child::program(u"node"_s)};
    const Child inThePackage(u"shell"_s, package.path(), node);
    const Child inTheView(u"shell"_s, view.path() + u"/src"_s, node);

    const ProcessFootprint footprint = ProcessFootprint::current(linuxHost()).value();
    const FirstUsers first(footprint.entries);
    const auto workerIn = [&](const QString &folder) {
        const auto worker = footprint.user(folder);
        EXPECT_EQ(first.of(folder), worker) << folder;
        return worker ? worker->pid : 0;
    };
    for (const QString &folder : {web, parentPath(web), repository})
        EXPECT_EQ(workerIn(folder), inThePackage.spawned().pid) << folder;
    for (const QString &folder : {base + u"/src"_s, base, Sandbox::home() + u"/changes"_s})
        EXPECT_EQ(workerIn(folder), inTheView.spawned().pid) << folder;
    // The folders beside the one it reaches are not where it works.
    EXPECT_EQ(workerIn(api), 0);
}

TEST(ProcessFootprint, IsUnknownWhenAnyOfItsSourcesFails)
{
    for (const QString answer : {"table", "folders", "arguments", "files"}) {
        const Host host = ScriptedMac::with({{.pid = getpid() + 1, .path = u"/bin/node"_s}});
        ASSERT_TRUE(ProcessFootprint::current(host));
        ScriptedMac::answer(answer, "exit 1");
        EXPECT_FALSE(ProcessFootprint::current(host)) << answer;
    }
}

TEST(RunningApplications, AreKnownByBundleOrExecutableAndUnknownWithoutAProcessList)
{
    const Host host = ScriptedMac::with({
        {.pid = 10, .path = u"/Applications/Visual Studio Code.app/Contents/MacOS/Electron"_s},
        {.pid = 11, .path = u"/usr/share/cursor/cursor"_s},
        {.pid = 12, .path = u"/usr/local/bin/claude"_s},
        {.pid = 13, .path = u"/usr/share/windsurf/windsurf"_s, .userID = int(getuid()) + 1},
    });

    EXPECT_EQ(runningApplications(host), (QSet{u"com.microsoft.VSCode"_s, u"com.todesktop.230313mzl4w4u92"_s}));

    ScriptedMac::answer(u"table"_s, "exit 1");
    EXPECT_FALSE(runningApplications(host));
}
