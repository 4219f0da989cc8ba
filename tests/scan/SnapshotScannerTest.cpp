#include "scan/SnapshotScanner.h"

#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "kit/Child.h"
#include "kit/DockerEngine.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"
#include "kit/Wait.h"
#include "kit/Workspace.h"
#include "model/WorkspaceRow.h"

#include <QCryptographicHash>

#include <csignal>

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using ContainerUsage = SnapshotScanner::ContainerUsage;

namespace {

class Scanner : public testing::Test
{
protected:
    SnapshotScanner scanner() const { return SnapshotScanner(host, {}, timeouts); }
    void scan() { snapshot = scanner().scanResult(workspace.settings()); }

    WorkspaceRow row(const Checkout &checkout) const
    {
        const auto rows = workspaceRows(snapshot, workspace.settings(), QDateTime::currentDateTimeUtc());
        const WorkspaceRow *found = findBy(rows, &WorkspaceRow::id, checkout.path);
        EXPECT_TRUE(found) << checkout.path << " was not found";
        return found ? *found : WorkspaceRow();
    }

    QStringList containersIn(const Checkout &checkout) const
    {
        return mapped(row(checkout).runtime.containers, &ContainerSnapshot::name);
    }

    /// Puts a client in place that runs `body` first, and is the real one if that does not exit.
    void scriptDocker(const QByteArray &body)
    {
        const QByteArray real = linuxHost().programs.find(Tool::docker).value_or(u"false"_s).toUtf8();
        host.programs.candidates[Tool::docker] = {script(u"docker"_s, body + "\nexec " + real + " \"$@\"")};
    }

    Workspace workspace;
    Host host = linuxHost();
    ScanTimeouts timeouts{120s, 120s};
    Repository shop = workspace.repository(u"shop"_s);
    Checkout feature = shop.mergedWorktree(u"feature"_s);
    SnapshotScanResult snapshot;
};

TEST_F(Scanner, FilesAListenerUnderTheInnermostWorktreeOfAnyProject)
{
    REQUIRE_OWN_PROCESSES();
    const auto inner = workspace.repository(u"blog"_s).worktree(u"inner"_s, shop.path + u"/.trees/inner"_s);
    const Child nested(u"node"_s, parentPath(inner.write(u"web/index.js"_s)), {u"listen"_s});
    const Child outer(u"node"_s, shop.path, {u"listen"_s});
    const Child stray(u"node"_s, parentPath(writeFile(shop.path + u"ping/list"_s)), {u"listen"_s});
    scan();

    EXPECT_THAT(row(inner).ports(), ElementsAre(nested.port()));
    EXPECT_THAT(row(shop).ports(), ElementsAre(outer.port()));
    EXPECT_THAT(mapped(snapshot.unownedListeners, &ProcessListener::pid), ElementsAre(stray.pid()));
    EXPECT_THAT(snapshot.issues, IsEmpty());
}

TEST_F(Scanner, FilesAListenerUnderTheWorktreeThatItsFolderIsWhicheverPathReachesIt)
{
    REQUIRE_OWN_PROCESSES();
    const QString source = parentPath(feature.write(u"web/index.js"_s));
    const Volume outside(Sandbox::home() + u"/bound"_s, feature.path);
    const Volume inTheMainCheckout(shop.path + u"/mirror"_s, feature.path);
    const Child elsewhere(u"node"_s, outside.path() + u"/web"_s, {u"listen"_s});
    const Child inShop(u"node"_s, inTheMainCheckout.path() + u"/web"_s, {u"listen"_s});
    const Child stray(u"node"_s, Sandbox::home(), {u"listen"_s});
    scan();

    EXPECT_THAT(row(feature).ports(), testing::UnorderedElementsAre(elsewhere.port(), inShop.port()));
    EXPECT_THAT(mapped(row(feature).runtime.listeners, &ProcessListener::filingPath), Each(source));
    EXPECT_THAT(row(shop).ports(), IsEmpty());
    EXPECT_THAT(mapped(snapshot.unownedListeners, &ProcessListener::pid), ElementsAre(stray.pid()));
    EXPECT_FALSE(row(feature).cleanup().canClean);

    // The usage ticks file again what the last scan found.
    snapshot = scanner().refreshUsage(snapshot, ContainerUsage::keep).snapshot;
    EXPECT_EQ(row(feature).ports().size(), 2);
}

TEST_F(Scanner, LogsTheTimeOfEachStageWhenAskedTo)
{
    const QString logs = Sandbox::root() + u"/logs"_s;
    Log::start(logs);
    scan();
    qputenv("TESSARUNE_TIMING", "1");
    scan();
    snapshot = scanner().runtimeRescan(snapshot);
    Log::shutdownCleanly();

    const QString log = QString::fromUtf8(readFile(Log::fileURL(logs)).value_or(""));
    const std::pair<QString, int> stages[] = {{u"full scan"_s, 1},
                                              {u"repositories"_s, 1},
                                              {u"runtime rescan"_s, 1},
                                              {u"containers"_s, 2},
                                              {u"processes"_s, 2}};
    for (const auto &[stage, count] : stages)
        EXPECT_EQ(log.count(u"timing: %1 took "_s.arg(stage)), count) << stage.toStdString();
}

TEST_F(Scanner, TheLighterScansRenewOnlyTheirOwnPart)
{
    scan();
    ASSERT_TRUE(row(feature).cleanup().canClean);
    const Child server(u"node"_s, feature.path, {u"listen"_s});
    feature.write(u"notes.txt"_s);

    snapshot = scanner().refreshUsage(snapshot, ContainerUsage::measure).snapshot;
    EXPECT_TRUE(row(feature).cleanup().canClean);
    snapshot = scanner().runtimeRescan(scanner().runtimeRescan(snapshot));
    EXPECT_EQ(row(feature).runtime.listeners.size(), 1);
    EXPECT_TRUE(row(feature).isFinishedButRunning());

    kill(server.pid(), SIGSTOP);
    ASSERT_TRUE(waitUntil([&] { return server.isStopped(); }));
    snapshot = scanner().refreshUsage(snapshot, ContainerUsage::keep).snapshot;
    EXPECT_EQ(row(feature).runtime.pausedRuntimeCount(), 1);
}

TEST_F(Scanner, FilesRealContainersByFolderMountAndWpEnvHash)
{
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    const auto blog = workspace.repository(u"blog"_s);
    const auto theme = blog.mergedWorktree(u"theme"_s, workspace.root + u"/a theme, merged"_s);
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(blog.path.toUtf8() + "/.wp-env.json", QCryptographicHash::Md5).toHex());
    const QString link = Sandbox::home() + u"/link"_s;
    QFile::link(shop.path, link);

    const QString web = engine.run({u"web"_s, u"shop"_s, link, {theme.path}});
    engine.run({.name = u"tool"_s, .mounts = {Sandbox::home(), shop.path, feature.path}});
    engine.run({u"wordpress"_s, hash, Sandbox::home() + u"/.wp-env/"_s + hash});
    engine.run({u"stranger"_s});
    engine.docker({u"pause"_s, u"tool"_s});
    scan();

    EXPECT_THAT(snapshot.issues, IsEmpty());
    ASSERT_THAT(containersIn(shop), ElementsAre(u"web"_s));
    EXPECT_EQ(row(shop).runtime.containers.first().id, web);
    EXPECT_THAT(containersIn(feature), ElementsAre(u"tool"_s));
    EXPECT_EQ(row(feature).runtime.pausedRuntimeCount(), 1);
    EXPECT_THAT(mapped(row(blog).runtime.composeStacks(), &ComposeStackSnapshot::displayName),
                ElementsAre(u"wp-env · wordpress"_s));
    EXPECT_THAT(mapped(snapshot.unownedContainers, &ContainerSnapshot::name), ElementsAre(u"stranger"_s));
    EXPECT_THAT(containersIn(theme), IsEmpty());
    EXPECT_FALSE(row(theme).cleanup().canClean);

    const quint64 memory = row(shop).runtime.totalResidentMemoryBytes();
    EXPECT_GT(memory, 0);
    snapshot = scanner().runtimeRescan(snapshot);
    EXPECT_EQ(row(shop).runtime.totalResidentMemoryBytes(), memory);

    engine.docker({u"stop"_s, web});
    snapshot = scanner().refreshUsage(snapshot, ContainerUsage::measure).snapshot;
    EXPECT_THAT(containersIn(shop), ElementsAre(u"web"_s));
    EXPECT_EQ(row(shop).runtime.totalResidentMemoryBytes(), 0);
    // The paused tool mounts the home folder, which holds the theme too.
    EXPECT_THAT(row(theme).cleanup().checks[4].text, Says(u"Container tool mounts"_s));

    engine.docker({u"unpause"_s, u"tool"_s});
    engine.docker({u"stop"_s, u"tool"_s});
    snapshot = scanner().refreshUsage(snapshot, ContainerUsage::measure).snapshot;
    EXPECT_TRUE(row(theme).cleanup().canClean);
}

TEST_F(Scanner, UnknownMountsBlockCleanupButUnknownUsageAndARemovedContainerDoNot)
{
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    engine.run({u"web"_s, u"shop"_s, shop.path});
    engine.run({u"brief"_s, u"shop"_s, shop.path});

    for (const QByteArray fault : {"exit 1", "exit 0", "echo what; exit"}) {
        scriptDocker("case $1 in container) " + fault + ";; stats) exit;; esac");
        scan();
        EXPECT_FALSE(snapshot.cleanupEvidenceIsComplete()) << fault.constData();
        EXPECT_EQ(containersIn(shop).size(), 2);
    }

    scriptDocker(R"(case $1 in container) "$0" rm --force brief > /dev/null;; stats) exit 1;; esac)");
    scan();
    EXPECT_THAT(containersIn(shop), ElementsAre(u"web"_s));
    EXPECT_EQ(snapshot.issues.size(), 1);
    EXPECT_TRUE(row(feature).cleanup().canClean);

    scriptDocker({});
    EXPECT_THAT(scanner().refreshUsage(snapshot, ContainerUsage::measure).snapshot.issues, IsEmpty());
}

TEST_F(Scanner, NoDockerIsNoIssue)
{
    scan();
    EXPECT_THAT(snapshot.issues, IsEmpty());
    host.programs.candidates[Tool::docker] = {u"/no/such/docker"_s};
    scan();
    EXPECT_THAT(snapshot.issues, IsEmpty());
}

TEST_F(Scanner, ADockerThatFailsBlocksCleanupAndSaysWhatToDo)
{
    const auto expectBlocked = [&](const QByteArray &client, const char *advice) {
        scriptDocker(client);
        scan();
        snapshot = scanner().refreshUsage(snapshot, ContainerUsage::measure).snapshot;
        EXPECT_THAT(mapped(snapshot.issues, &ScanIssue::message), ElementsAre(Says(advice))) << client.constData();
        EXPECT_FALSE(row(feature).cleanup().canClean);
    };

    expectBlocked("echo 'permission denied while trying to connect' >&2; exit 1", "access to Docker's socket");
    expectBlocked("printf 'what\\377'; exit", "docker ps");
    expectBlocked("export DOCKER_HOST=tcp://127.0.0.1:1", "Start or restart Docker");
    // A socket that is there and does not answer may have containers behind it.
    writeFile(qEnvironmentVariable("DOCKER_HOST").remove(u"unix://"_s));
    expectBlocked({}, "Start or restart Docker");
    timeouts.docker = 50ms;
    expectBlocked("exec sleep 600", "did not answer in time");
}

} // namespace
