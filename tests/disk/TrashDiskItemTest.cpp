#include "disk/TrashDiskItem.h"

#include "DiskFixture.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "disk/AgentSpaces.h"
#include "kit/Child.h"
#include "kit/LastMomentTrash.h"
#include "kit/TestFiles.h"
#include "kit/TrashCan.h"
#include "kit/Volume.h"
#include "kit/Wait.h"
#include "model/SnapshotScanResult.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <optional>

using DiskReclaimScanner::agentScratchFolder;
using testing::UnorderedElementsAre;

namespace {

class TrashDiskItem : public DiskFixture
{
protected:
    TrashDiskItem()
    {
        setAge(older, 1h);
        review();
    }

    void review() { reviewed = scan(); }

    MassActionStatus trash(const QString &path) const
    {
        return trashDiskItem(host, path, reviewed, diskReclaimContext(snapshot, applications, settings));
    }

    /// The sentence with which the item is refused.
    QString refusal(const QString &path) const
    {
        const MassActionStatus status = trash(path);
        EXPECT_TRUE(status.isFailure());
        EXPECT_TRUE(entryExists(path));
        return status.text;
    }

    const QString modules = install(at(u"web"_s));
    const QString film = writeLarge(at(u"demo.mov"_s));
    const QString older = shop.write(u"notes copy.txt"_s);
    const QString kept = shop.write(u"notes.txt"_s);

    DiskScanResult reviewed;
    SnapshotScanResult snapshot{.projects = {{.name = u"shop"_s, .worktrees = {{.path = shop.path}}}}};
    std::optional<QSet<QString>> applications = QSet<QString>();
    AppSettings settings;

    const QString replaced = u"The item or its root was replaced or changed after review. Scan again."_s;
};

} // namespace

TEST_F(TrashDiskItem, MovesReviewedItemsOfEveryKind)
{
    const QString storage = host.places.home + u"/.npm/_cacache"_s;
    const QString scratch = agentScratchFolder(host.places) + u"/-srv-app"_s;
    writeLarge(storage + u"/blob"_s);
    writeLarge(scratch + u"/notes"_s);
    review();

    for (const QString &path : offered(reviewed))
        EXPECT_EQ(trash(path).text, u"moved to the Trash"_s) << path;

    EXPECT_THAT(trashedPaths(), UnorderedElementsAre(modules, film, older, storage, scratch));
    EXPECT_TRUE(entryExists(kept));
}

TEST_F(TrashDiskItem, RefusesWhatWasNeverReviewedOrIsNoLongerScanned)
{
    EXPECT_EQ(refusal(kept), u"This item has no verified receipt from the reviewed disk scan."_s);

    snapshot.projects.clear();
    EXPECT_EQ(refusal(film), u"The reviewed project or worktree is no longer in the current scan."_s);
}

TEST_F(TrashDiskItem, RefusesAFolderWithAnEditDeepInside)
{
    writeFile(modules + u"/left-pad/lib/index.js"_s, "my patch\n");

    EXPECT_EQ(refusal(modules), u"The selected contents changed since review. Scan again before moving them."_s);
}

TEST_F(TrashDiskItem, RefusesAFolderThatWasCreatedAgain)
{
    QDir(modules).removeRecursively();
    install(at(u"web"_s));

    EXPECT_EQ(refusal(modules), replaced);
}

TEST_F(TrashDiskItem, RefusesAFolderWhoseParentBecameALink)
{
    ASSERT_TRUE(QDir().rename(at(u"web"_s), at(u"moved"_s)));
    ASSERT_TRUE(QFile::link(at(u"moved"_s), at(u"web"_s)));

    EXPECT_EQ(refusal(modules), replaced);
}

TEST_F(TrashDiskItem, RefusesWhatGitSeesDifferentlyNow)
{
    shop.write(u".gitignore"_s, "*.mov\n");
    EXPECT_EQ(refusal(modules), u"This folder no longer has verified generated-cache metadata and Git exclusion."_s);
    EXPECT_EQ(refusal(film), u"The file is no longer an eligible untracked file."_s);

    shop.git({u"add"_s, modules + u"/.package-lock.json"_s});
    EXPECT_EQ(refusal(modules), u"The selection now contains Git-tracked files."_s);

    shop.write(u"web/.git"_s);
    EXPECT_EQ(refusal(modules), u"A nested repository now owns this item. Scan that repository separately."_s);

    shop.write(u".git/index"_s, "damaged");
    EXPECT_EQ(refusal(older), u"Git tracking could not be verified. Nothing was moved."_s);
}

TEST_F(TrashDiskItem, RefusesAnOlderCopyWhoseSiblingChanged)
{
    writeFile(kept, "");

    EXPECT_EQ(refusal(older), u"The newer sibling that was to be kept changed or disappeared. Scan again."_s);
}

TEST_F(TrashDiskItem, RefusesWhatWasProtectedAfterReview)
{
    for (const QString &name : {u"web"_s, u"node_modules"_s}) {
        settings.diskIgnoredCacheNames = {name};
        EXPECT_THAT(refusal(modules), Says("no longer has verified generated-cache metadata")) << name;
    }

    writeFile(modules + u"/left-pad/lib/.tessarune-keep"_s);
    EXPECT_EQ(refusal(modules), u"A .tessarune-keep file keeps this project from being cleaned."_s);

    settings.diskProtectedPaths = {u"~/Work"_s};
    EXPECT_EQ(refusal(modules), u"You set this folder to never be cleaned (Settings)."_s);
}

TEST_F(TrashDiskItem, RefusesAProjectInWhichAProcessStarted)
{
    const Child server(u"node"_s, shop.path, {u"orphan"_s});

    EXPECT_EQ(refusal(modules), u"node is running from this project right now (pid %1)."_s.arg(server.pid()));
}

TEST_F(TrashDiskItem, RefusesAProjectInWhichAProcessWorksThroughABindMount)
{
    REQUIRE_OWN_PROCESSES();
    const Volume elsewhere(Sandbox::home() + u"/elsewhere"_s, shop.path);
    const Child server(u"node"_s, elsewhere.path(), {u"orphan"_s});

    EXPECT_EQ(refusal(modules), u"node is running from this project right now (pid %1)."_s.arg(server.pid()));
}

TEST_F(TrashDiskItem, RefusesAFolderWhileAProcessWatchesAnythingInItAndMovesItOnceNothingDoes)
{
    struct Case {
        QString watched;
        QString part;
    };
    const QList<Case> cases{
        {modules, u"this item"_s},
        {modules + u"/left-pad/lib"_s, u"a folder in this item"_s},
        {modules + u"/left-pad/lib/index.js"_s, u"a file in this item"_s},
    };
    const QString elsewhere = Sandbox::home() + u"/elsewhere"_s;
    QDir().mkpath(elsewhere);
    for (const Case &row : cases) {
        // It names what it watches by a path that leads nowhere from the folder that it then works in, as a dev
        // server started elsewhere watches a package.
        auto bundler = std::make_optional<Child>(
            u"bundler"_s, parentPath(row.watched),
            QStringList{u"orphan"_s, u"watch"_s, u"./"_s + lastPathComponent(row.watched), u"cd"_s, elsewhere});
        const Child::Running watcher{bundler->pid()};

        ASSERT_EQ(refusal(modules), u"bundler watches %1 (pid %2)."_s.arg(row.part, QString::number(watcher.pid)));
        bundler.reset();
        ASSERT_TRUE(waitUntil([&] { return !watcher.isAlive(); }));
    }

    EXPECT_EQ(trash(modules).text, u"moved to the Trash"_s);
    EXPECT_THAT(trashedPaths(), UnorderedElementsAre(modules));
}

TEST_F(TrashDiskItem, RefusesAProjectThatAServerOrAContainerUses)
{
    const QString occupied = u"A process, a paused server or an open agent chat now uses this project."_s;
    snapshot.unownedListeners = {{.pid = 7, .port = 3000, .workingDirectory = at(u"api"_s)}};
    EXPECT_EQ(refusal(modules), occupied);

    snapshot.unownedListeners.clear();
    snapshot.unownedContainers = {{.state = u"paused"_s, .mountSources = {workspace.root}}};
    EXPECT_EQ(refusal(modules), occupied);

    snapshot.unownedContainers.first().state = u"exited"_s;
    EXPECT_TRUE(trash(modules).isSuccess());
}

TEST_F(TrashDiskItem, RefusesStorageThatItsOwnerUses)
{
    const QString app = workspace.root + u"/my_app.v2"_s;
    const QString scratch =
        agentScratchFolder(host.places) + u'/' + QString(app).replace(QRegularExpression(u"[/_.]"_s), u"-"_s);
    const QString editorCache = host.places.applicationSupport + u"/Code/Cache"_s;
    writeLarge(scratch + u"/notes"_s);
    writeLarge(editorCache + u"/blob"_s);
    review();
    snapshot.unownedListeners = {{.pid = 7, .command = u"claude"_s, .workingDirectory = app}};
    applications = {u"com.microsoft.VSCode"_s};

    EXPECT_EQ(refusal(scratch), u"An agent session is using this workspace."_s);
    EXPECT_EQ(refusal(editorCache), u"The owning tool is currently running."_s);
}

TEST_F(TrashDiskItem, RefusesEverythingWhenItCannotTellWhatRuns)
{
    const QString unknown = u"Velk Zeduv could not tell what is running there."_s;
    snapshot.issues = {{.blocksCleanup = true}};
    EXPECT_EQ(refusal(film), unknown);

    snapshot.issues.clear();
    applications.reset();
    EXPECT_EQ(refusal(film), unknown);

    applications.emplace();
    host.processes = macHost({{{Tool::ps, {script(u"ps"_s, "exit 1")}}}}).processes;
    EXPECT_EQ(refusal(film), unknown);
}

TEST_F(TrashDiskItem, ReportsATrashThatCannotTakeTheItem)
{
    writeFile(host.places.data + u"/Trash"_s);

    EXPECT_THAT(refusal(film), Says("Could not move demo.mov: "));
}

TEST_F(TrashDiskItem, PutsBackWhatChangedBetweenTheChecksAndTheMove)
{
    REQUIRE_OWN_PROCESSES();
    const auto lastMoment = LastMomentTrash::in(host);
    std::optional<Volume> volume;
    const QString swapped = film + u" (kept)"_s;
    struct Change {
        QString item;
        const char *report;
        std::function<void()> make;
    };
    const Change changes[]{
        {modules, "Another volume was mounted inside it while it was moved",
         [&] { writeFile(volume.emplace(modules + u"/left-pad/cache"_s).path() + u"/only"_s, "copy"); }},
        {film, "Something else took its place while it was moved",
         [&] {
             ASSERT_TRUE(QFile::rename(film, swapped));
             writeFile(film, "stand-in");
         }},
    };
    for (const Change &change : changes) {
        lastMoment->beforeMove = change.make;
        EXPECT_EQ(refusal(change.item),
                  QString::fromUtf8(change.report) + u", so it was left alone. It was put back from the Trash."_s);
    }
    EXPECT_THAT(trashedPaths(), testing::IsEmpty());
    EXPECT_EQ(readFile(volume->path() + u"/only"_s), "copy");
    EXPECT_EQ(readFile(film), "stand-in");
    EXPECT_TRUE(entryExists(swapped));
}
