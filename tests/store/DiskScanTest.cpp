#include "base/Files.h"
#include "base/Json.h"
#include "base/Log.h"
#include "cleanup/RemovalLog.h"
#include "kit/TestFiles.h"
#include "kit/TrashCan.h"
#include "kit/Volume.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

/// Real disk scans of real repositories. Each passes the gate when it has its result.
class DiskScan : public StoreFixture
{
protected:
    DiskScan()
    {
        options.operations.diskScanOperation = [host = host, gate = diskScans](const DiskScanRequest &request) {
            DiskScanResult result = DiskReclaimScanner::scan(host, request);
            gate.pass();
            return result;
        };
    }
    ~DiskScan() override { diskScans.open(); }

    /// A repository with a "node_modules" that can be reclaimed.
    ProjectSnapshot project(const QString &name) const
    {
        const Repository repository = workspace.repository(name);
        repository.commit(u".gitignore"_s, "node_modules\n");
        repository.write(u"node_modules/.package-lock.json"_s, lockFile);
        return {.name = name, .rootPath = repository.path, .worktrees = {{.path = repository.path}}};
    }

    QString modulesOf(const QString &name) const { return workspace.root + u'/' + name + u"/node_modules"_s; }
    QStringList listed() { return state().diskScan().value().itemSizes().keys(); }

    void finishDiskScan()
    {
        diskScans.open();
        ASSERT_TRUE(waitUntil([&] { return !state().isDiskScanning(); }));
    }

    void scanDisk()
    {
        state().runDiskScan();
        finishDiskScan();
    }

    /// Leaves a scan in flight that has seen the disk as it is now.
    void startHeldDiskScan()
    {
        const int earlier = diskScans.arrivals();
        diskScans.close();
        state().runDiskScan();
        ASSERT_TRUE(waitUntil([&] { return diskScans.arrivals() > earlier; }));
    }

    const Gate diskScans;
    const Workspace workspace;
    const QByteArray lockFile = QByteArray(2 << 20, 'x');
};

} // namespace

TEST_F(DiskScan, AFolderProtectedDuringAScanIsNeverShown)
{
    show({.projects = {project(u"shop"_s), project(u"blog"_s)}});
    startHeldDiskScan();

    state().settings.edit([](AppSettings &settings) { settings.diskProtectedPaths = {u"~/Work/shop"_s}; });
    state().runDiskScan();
    diskScans.open();

    ASSERT_TRUE(waitUntil([&] { return state().diskScan().has_value(); }));
    EXPECT_THAT(listed(), ElementsAre(modulesOf(u"blog"_s)));
}

TEST_F(DiskScan, FollowsTheRootsOnceOneWasPublished)
{
    const ProjectSnapshot shop = project(u"shop"_s);
    const ProjectSnapshot blog = project(u"blog"_s);
    show({.projects = {shop}});
    EXPECT_FALSE(state().isDiskScanning());

    startHeldDiskScan();
    show({.projects = {shop, blog}});
    finishDiskScan();
    EXPECT_THAT(listed(), UnorderedElementsAre(modulesOf(u"shop"_s), modulesOf(u"blog"_s)));

    show({.projects = {blog}});
    EXPECT_FALSE(state().isDiskScanning());
    EXPECT_THAT(listed(), ElementsAre(modulesOf(u"blog"_s)));
}

TEST_F(DiskScan, TheSchedulerScansWhenThereIsNoResultOrAnOldOne)
{
    options.firstDiskScanCheckDelay = 1ms;
    options.diskScanCheckInterval = 1ms;
    state().startDiskScanSchedulerIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return state().diskScan().has_value(); }));
    EXPECT_EQ(diskScans.arrivals(), 1);

    advance(7h);
    EXPECT_TRUE(waitUntil([&] { return diskScans.arrivals() > 1; }));
}

TEST_F(DiskScan, TheSchedulerTakesAResultDatedAfterNowForAnOldOne)
{
    // The scan dates its result by the system clock, which is an hour ahead of the store's from here on, as after a
    // clock that ran ahead was set back.
    advance(-1h);
    options.firstDiskScanCheckDelay = 1ms;
    options.diskScanCheckInterval = 1ms;
    state().startDiskScanSchedulerIfNeeded();
    ASSERT_TRUE(waitUntil([&] { return state().diskScan().has_value(); }));
    EXPECT_TRUE(waitUntil([&] { return diskScans.arrivals() > 1; }));
}

TEST_F(DiskScan, ATrashedItemIsLoggedLeavesTheListAndCanBeRestored)
{
    const QString modules = modulesOf(u"shop"_s);
    show({.projects = {project(u"shop"_s)}});
    scanDisk();
    startHeldDiskScan();

    state().trashDiskItems({modules});
    EXPECT_TRUE(state().isTrashingDisk());

    EXPECT_EQ(takeMessage().title, u"Moved 1 item to the Trash: 2 MB"_s);
    EXPECT_FALSE(state().isTrashingDisk() || state().isMutationInProgress());
    EXPECT_THAT(listed(), IsEmpty());
    finishDiskScan();
    EXPECT_THAT(listed(), IsEmpty()) << "The scan from before the move brought it back.";

    const QJsonObject record = parseJsonObject(readFile(state().supportFile(RemovalLog::fileName)).value()).value();
    EXPECT_EQ(record[u"path"].toString(), modules);
    EXPECT_EQ(record[u"via"].toString(), u"Disk"_s);
    ASSERT_TRUE(restoreFromTrash(modules));
    EXPECT_TRUE(readFile(modules + u"/.package-lock.json"_s) == lockFile);
}

TEST_F(DiskScan, TheSummaryNamesEachRefusalOnce)
{
    SnapshotScanResult found{.projects = {project(u"shop"_s), project(u"blog"_s)}};
    show(found);
    scanDisk();
    found.projects.first().listeners << MadeUp::server(7, 3000, found.projects.first().rootPath);
    setMachine(found);

    state().trashDiskItems({modulesOf(u"shop"_s), modulesOf(u"blog"_s), modulesOf(u"a"_s), modulesOf(u"b"_s)});

    const ActionMessage message = takeMessage();
    EXPECT_EQ(message.title, u"Moved 1 item · 3 skipped or failed"_s);
    EXPECT_EQ(message.detail,
              u"A process, a paused server or an open agent chat now uses this project. "
              u"This item has no verified receipt from the reviewed disk scan."_s);
    EXPECT_THAT(trashedPaths(), ElementsAre(modulesOf(u"blog"_s)));
}

TEST_F(DiskScan, SaysInWhichTrashOfAnotherDriveAnItemLies)
{
    REQUIRE_OWN_PROCESSES();
    const Volume drive(Sandbox::root() + u"/drive"_s);
    const Workspace elsewhere{drive.path()};
    const Repository away = elsewhere.repository(u"away"_s);
    away.commit(u".gitignore"_s, "node_modules\n");
    away.write(u"node_modules/.package-lock.json"_s, lockFile);
    show({.projects = {{.name = u"away"_s, .rootPath = away.path, .worktrees = {{.path = away.path}}}}});
    scanDisk();

    state().trashDiskItems({away.path + u"/node_modules"_s});

    const QString volumeTrash = drive.path() + u"/.Trash-"_s + QString::number(::getuid());
    EXPECT_THAT(takeMessage().detail, Says(u"Some of it is in the Trash of its own drive, "_s + volumeTrash + u'.'));
    EXPECT_TRUE(QDir(volumeTrash + u"/files/node_modules"_s).exists());
}

TEST_F(DiskScan, AnItemInsideAMovedFolderGoesWithIt)
{
    const QString transcripts = Sandbox::home() + u"/.claude/projects"_s;
    const QString blobs = transcripts + u"/-srv-app/tool-results"_s;
    writeFile(blobs + u"/blob"_s, lockFile);
    scanDisk();

    state().trashDiskItems({blobs, transcripts});

    EXPECT_EQ(takeMessage().title, u"Moved 2 items to the Trash: 2 MB"_s);
    EXPECT_THAT(trashedPaths(), ElementsAre(transcripts));
}

TEST_F(DiskScan, AMoveWhoseLineCouldNotBeWrittenIsToldAsMovedAndNotRecorded)
{
    REQUIRE_OWN_PROCESSES();
    const QStringList names{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s};
    const QStringList paths = mapped(names, [&](const QString &name) { return modulesOf(name); });
    show({.projects = mapped(names, [&](const QString &name) { return project(name); })});
    scanDisk();
    const QString logs = Sandbox::root() + u"/logs"_s;
    Log::start(logs);
    const Volume support(host.places.support);
    support.fill();

    state().trashDiskItems({paths.begin(), paths.end()});

    const ActionMessage message = takeMessage();
    EXPECT_EQ(message.kind, ActionMessage::Kind::failure);
    EXPECT_EQ(message.title, u"Moved 6 items to the Trash: 12 MB"_s);
    EXPECT_EQ(message.detail,
              u"Moved to the Trash, but its line in the removal log could not be written: No space left on device."_s);
    EXPECT_EQ(trashedPaths(), paths);
    EXPECT_THAT(listed(), IsEmpty());
    Log::shutdownCleanly();
    EXPECT_EQ(readFile(Log::fileURL(logs)).value_or("").count("the removal log has no line for"), 6);
}
