#include "DiskFixture.h"
#include "base/FileDescriptor.h"
#include "base/Lists.h"
#include "base/Shell.h"
#include "disk/AgentKey.h"
#include "disk/AgentSpaces.h"
#include "disk/ToolStorage.h"
#include "kit/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <fcntl.h>

using namespace DiskReclaimScanner;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

class ReclaimScan : public DiskFixture
{
protected:
    void screenshots(const QString &folder, int count = 4) const
    {
        for (int index = 0; index < count; ++index)
            writeFile(at(folder + u'/' + QChar(u'a' + index) + u".PNG"_s), QByteArray(81'920, 'x'));
    }

    const QByteArray tag = "Signature: 8a477f597d28d172789f06886806bc55\n";
};

} // namespace

TEST_F(ReclaimScan, OffersOnlyCacheFoldersThatAreProvenIgnoredAndUntracked)
{
    install(shop.path);
    install(at(u"web"_s));
    install(at(u":!odd"_s));
    writeLarge(at(u"tagged/build/app.bin"_s));
    shop.write(u"tagged/build/CACHEDIR.TAG"_s, tag);
    for (const QString &name : {u"vendor/composer/installed.json"_s, u"vendor/modules.txt"_s, u"go.mod"_s})
        writeLarge(at(u"go/"_s + name));

    writeLarge(at(u"build/unproven.bin"_s));
    writeLarge(at(u"target/.rustc_info.json"_s));
    writeLarge(at(u"venv/pyvenv.cfg"_s));
    shop.git({u"add"_s, u"--force"_s, install(at(u"forced"_s)) + u"/.package-lock.json"_s});
    QDir().mkpath(at(u"linked"_s));
    QFile::link(install(Sandbox::root()), at(u"linked/node_modules"_s));
    QFile::link(at(u"tagged/build/CACHEDIR.TAG"_s), at(u"build/CACHEDIR.TAG"_s));
    install(at(u"apps/deep"_s));
    install(at(u".hidden"_s));
    install(shop.worktree(u"nested"_s, at(u"nested"_s)).path);
    shop.write(u"small/node_modules/.yarn-integrity"_s);

    const DiskScanResult result = scan();

    EXPECT_THAT(mapped(result.caches, &CacheDirItem::name),
                UnorderedElementsAre(u"go/vendor"_s, u"node_modules"_s, u"web/node_modules"_s, u":!odd/node_modules"_s,
                                     u"tagged/build"_s));
    EXPECT_EQ(result.caches.first().name, u"go/vendor"_s);
    EXPECT_EQ(result.safetyReceipts.size(), 5);
    EXPECT_THAT(result.warnings, IsEmpty());

    request.ignoredCacheNames = {u"node_modules"_s, u"vendor"_s};
    EXPECT_THAT(offered(scan()), ElementsAre(at(u"tagged/build"_s)));
    // A folder of a name that the user switched off is not searched either, whatever the name.
    request.ignoredCacheNames = {u"web"_s, u"tagged"_s};
    EXPECT_THAT(mapped(scan().caches, &CacheDirItem::name),
                UnorderedElementsAre(u"go/vendor"_s, u"node_modules"_s, u":!odd/node_modules"_s));
}

TEST_F(ReclaimScan, OffersNothingOfAWorktreeWhoseNameIsNotTextAndMeasuresItsOwnFolder)
{
    const Checkout twin = shop.mergedWorktree(u"twin"_s, workspace.root + u"/wt-\ufffd"_s);
    const Checkout odd = shop.movedWorktree(shop.mergedWorktree(u"odd"_s), "wt-\xff");
    install(twin.path);
    writeLarge(install(odd.path) + u"/left-pad/large.bin"_s);
    request.roots = {{twin.path, u"shop"_s, u"twin"_s}, {odd.path, u"shop"_s, u"odd"_s}};

    const DiskScanResult result = scan();

    EXPECT_THAT(offered(result), ElementsAre(twin.path + u"/node_modules"_s));
    EXPECT_GT(result.rootSizes.value(odd.path), result.rootSizes.value(twin.path));
}

TEST_F(ReclaimScan, APlainFolderIsSearchedButADamagedRepositoryIsOnlyMeasured)
{
    const QString plain = workspace.root + u"/plain"_s;
    request.roots << DiskScanRoot{plain};
    install(plain);
    install(shop.path);
    QFile::remove(at(u".git/HEAD"_s));

    const DiskScanResult result = scan();

    EXPECT_THAT(offered(result), ElementsAre(plain + u"/node_modules"_s));
    EXPECT_THAT(result.warnings,
                ElementsAre(u"Git tracking could not be verified for %1; its cleanup candidates were omitted."_s.arg(
                    shop.path)));
    EXPECT_GT(result.rootSizes.value(shop.path), 1'000'000u);
}

TEST_F(ReclaimScan, OmitsWhatHoldsARepositoryOrChangedAfterTheStart)
{
    install(at(u"web"_s));
    writeFile(install(shop.path) + u"/patched/.git"_s);
    EXPECT_THAT(offered(scan()), ElementsAre(at(u"web/node_modules"_s)));

    request.startedAt = QDateTime::currentDateTimeUtc().addSecs(-3600);
    const DiskScanResult result = scan();
    EXPECT_THAT(offered(result), IsEmpty());
    EXPECT_THAT(result.warnings, ElementsAre(Says("2 item(s)")));
}

TEST_F(ReclaimScan, OmitsWhatHoldsAnotherVersionControlsRepository)
{
    install(at(u"web"_s));
    // Each one where the scanner looks for cache folders, one folder below the root, so that only the walk of the item
    // leaves it out.
    for (int number = 0;
         const QString &marker : {u".bzr"_s, u"_darcs"_s, u".pijul"_s, u".sl"_s, u".jj"_s, u".fslckout"_s,
                                  u"_FOSSIL_"_s, u"RCS"_s, u"SCCS"_s, u"CVS"_s, u"_MTN"_s, u"index.js,v"_s})
        writeFile(install(at(u"other-%1"_s.arg(++number))) + u"/patched/"_s + marker);

    EXPECT_THAT(offered(scan()), ElementsAre(at(u"web/node_modules"_s)));
}

TEST_F(ReclaimScan, OmitsWhatHoldsAFossilRepositoryOfAnyName)
{
    const QString fossil = QStandardPaths::findExecutable(u"fossil"_s);
    if (fossil.isEmpty())
        GTEST_SKIP() << "fossil is not installed";
    install(at(u"web"_s));
    const QString modules = install(at(u"notes"_s));
    const ShellOptions options{.environment = {{u"USER"_s, u"ada"_s}}, .currentDirectory = modules};
    ASSERT_TRUE(Shell::outputOf(Shell::run(fossil, {u"init"_s, modules + u"/left-pad/history"_s}, 60s, options)));

    EXPECT_THAT(offered(scan()), ElementsAre(at(u"web/node_modules"_s)));
}

TEST_F(ReclaimScan, LeavesOutWhatTheUserProtectedWithoutAWarning)
{
    const QString free = install(at(u"free"_s));
    install(at(u"listed"_s));
    QFile::link(at(u"listed"_s), Sandbox::home() + u"/alias"_s);
    const QString patched = install(at(u"patched"_s)) + u"/left-pad"_s;
    install(at(u"marked"_s));
    shop.write(u"marked/.tessarune-keep"_s);
    writeFile(install(at(u"deep"_s)) + u"/left-pad/lib/.tessarune-keep"_s);
    writeLarge(host.places.home + u"/.npm/_cacache/blob"_s);
    writeLarge(agentScratchFolder(host.places) + u"/-srv-app/notes"_s);
    request.protectedPaths = {u"~/alias"_s, patched, u"~/.npm/"_s, host.places.temporary, u"/"_s, u"free"_s};

    const DiskScanResult result = scan();

    EXPECT_THAT(offered(result), ElementsAre(free));
    EXPECT_THAT(result.warnings, IsEmpty());
}

TEST_F(ReclaimScan, ArtifactsAreLargeUntrackedFilesOfKnownKinds)
{
    shop.git({u"add"_s, writeLarge(at(u"tracked.mov"_s))});
    for (const QString &name : {u"demo.mov"_s, u"notes.txt"_s, u".hidden/a.png"_s, u"tmp/a.png"_s, u"Tool.app/a.png"_s})
        writeLarge(at(name));
    shop.write(u"icon.png"_s, QByteArray(81'919, 'x'));
    const FileDescriptor oddName(::creat(QFile::encodeName(shop.path) + "/\xff.zip", 0600));
    ASSERT_EQ(::ftruncate(oddName.get(), 1 << 20), 0);

    const DiskScanResult result = scan();

    ASSERT_THAT(offered(result), ElementsAre(at(u"demo.mov"_s)));
    EXPECT_EQ(result.artifacts.first().category, ArtifactCategory::video);
    EXPECT_EQ(result.artifacts.first().bytes, 1'200'000u);
    EXPECT_THAT(result.warnings, IsEmpty());
}

TEST_F(ReclaimScan, FoldsAFolderOnlyWhenItHoldsNothingButArtifacts)
{
    for (const QString &folder : {u"pure"_s, u"secrets"_s, u"sources"_s, u"tracked"_s})
        screenshots(folder);
    screenshots(u"few"_s, 3);
    shop.write(u"pure/thumbs/small.jpg"_s);
    shop.write(u"secrets/.env"_s);
    shop.write(u"sources/src/deep/main.ts"_s);
    shop.git({u"add"_s, shop.write(u"tracked/logo.png"_s)});

    const DiskScanResult result = scan();

    EXPECT_EQ(result.artifacts.size(), 1 + 4 + 4 + 4 + 3);
    const auto folders = filtered(result.artifacts, [](const ArtifactItem &item) { return item.fileCount > 1; });
    ASSERT_THAT(mapped(folders, &ArtifactItem::name), ElementsAre(u"pure/"_s));
    EXPECT_EQ(folders.first().fileCount, 4);
}

TEST_F(ReclaimScan, FilesWrittenDuringAChatComeFirst)
{
    const QString app = workspace.root + u"/my_app.v2"_s;
    request.roots = {{app}};
    writeFile(agentProjectsFolder(host.places) + u'/' + agentKey(app) + u"/chat.jsonl"_s);
    setAge(writeLarge(app + u"/earlier.png"_s), 24h);
    writeFile(app + u"/during.png"_s, QByteArray(90'000, 'x'));

    const DiskScanResult result = scan();

    EXPECT_THAT(mapped(result.artifacts, &ArtifactItem::name), ElementsAre(u"during.png"_s, u"earlier.png"_s));
    EXPECT_THAT(mapped(result.artifacts, &ArtifactItem::likelyAgent), ElementsAre(true, false));
}

TEST_F(ReclaimScan, FindsToolStorageAndAgentSpacesAndCountsEachByteOnce)
{
    host.places.caches = Sandbox::root() + u"/moved-caches"_s;
    const QString key = agentKey(shop.path);
    const QString projects = agentProjectsFolder(host.places);
    const QString scratch = agentScratchFolder(host.places) + u'/' + key;
    writeLarge(host.places.caches + u"/pip/wheel"_s);
    writeLarge(projects + u'/' + key + u"/tool-results/blob"_s);
    writeLarge(scratch + u"/notes"_s);
    // The older copy is an artifact too.
    setAge(writeLarge(at(u"demo.mov"_s)), 1h);
    writeLarge(at(u"demo copy.mov"_s));
    host.programs.candidates[Tool::docker] = {script(u"docker"_s, R"(
        echo '{"Type":"Images","Size":"3GB","Reclaimable":"2GB"}'
        echo '{"Type":"Containers","Size":"1GB","Reclaimable":"0B"}')")};

    const DiskScanResult result = scan();

    ASSERT_THAT(mapped(result.toolCaches, &ToolCacheItem::tool),
                UnorderedElementsAre(u"Docker"_s, u"Claude Code"_s, u"pip"_s));
    EXPECT_THAT(result.toolCaches.first().detail, Says("reclaimable: images 2 GB. Docker keeps its own store."));
    EXPECT_THAT(mapped(result.agentSpaces, &AgentSpaceItem::detail), ElementsAre(u"~/Work/shop"_s, u"~/Work/shop"_s));
    const auto sizes = result.itemSizes();
    EXPECT_THAT(mapped(result.olderVersions, &OlderVersionItem::path), ElementsAre(at(u"demo.mov"_s)));
    EXPECT_EQ(result.totalBytes(),
              sizes[projects] + sizes[scratch] + sizes[host.places.caches + u"/pip"_s] + 2 * 1'200'000);

    request.includeToolStorage = false;
    EXPECT_THAT(scan().toolCaches, IsEmpty());
}

TEST_F(ReclaimScan, AScratchFolderThatIsALinkIsNotOurs)
{
    writeLarge(Sandbox::home() + u"/Documents/thesis/draft"_s);
    QFile::link(Sandbox::home() + u"/Documents"_s, agentScratchFolder(host.places));

    EXPECT_THAT(agentWorkspaces(host.places), IsEmpty());
}

TEST(ToolStorage, LiesInTheLibraryOnAMac)
{
    const QStringList paths = mapped(toolCandidates(macHost().places), &ToolCacheItem::path);

    EXPECT_EQ(paths.size(), 40);
    for (const QString &path : {u"pnpm/store"_s, u"Caches/Yarn"_s, u"Application Support/Code/Code Cache"_s})
        EXPECT_TRUE(paths.contains(Sandbox::home() + u"/Library/"_s + path)) << path;
}
