#include "ExecutorFixture.h"
#include "Statuses.h"
#include "base/Files.h"
#include "kit/Child.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"

#include <QDir>
#include <QFile>

namespace {

class Archive : public ExecutorFixture
{
protected:
    MassActionStatus archiveShop() const { return run(MassAction::ArchiveProject{shopID, shop.path}, scan()); }

    const QString archive = workspace.root + u"/_archived"_s;
};

TEST_F(Archive, ReplacesNothingAndCanBeUndoneWithUncommittedFilesIntact)
{
    const auto outer = shop.worktree(u"outer"_s);
    const QList<Checkout> trees{outer, shop.worktree(u"in-outer"_s, outer.path + u"/trees/a"_s),
                                shop.worktree(u"in-root"_s, shop.path + u"/.trees/b"_s)};
    for (const Checkout &tree : trees)
        tree.write(u"notes.txt"_s);
    // A plain rename would replace the empty folder, and a test for existence would miss the dangling link.
    QDir().mkpath(archive + u"/shop"_s);
    ASSERT_TRUE(QFile::link(u"/nowhere"_s, archive + u"/shop-2"_s));

    EXPECT_THAT(archiveShop(),
                SucceedsWith(u"moved 2 folders into "_s + archive
                             + u". Nothing was deleted. To restore, move it back and run git worktree repair."_s));
    EXPECT_TRUE(QDir(archive + u"/shop"_s).isEmpty());
    EXPECT_THAT(scan().projects, testing::IsEmpty()) << "Nothing is left that a clean could act on.";

    ASSERT_TRUE(QFile::rename(archive + u"/shop-3"_s, shop.path));
    EXPECT_THAT(run(MassAction::PruneRecord{shopID, outer.path}, scan()), FailsWith("Its folder is in _archived"));
    ASSERT_TRUE(QFile::rename(archive + u"/shop-outer"_s, outer.path));
    shop.git({u"worktree"_s, u"repair"_s});
    for (const Checkout &tree : trees)
        EXPECT_THAT(tree.git({u"status"_s, u"--porcelain"_s}), Says("?? notes.txt"));
}

TEST_F(Archive, RefusesBeforeTheFirstMove)
{
    const auto tree = shop.worktree(u"work"_s);
    EXPECT_THAT(run(MassAction::ArchiveProject{shopID, tree.path}, scan()), FailsWith("Project no longer matches"));
    {
        const Child server(u"node"_s, tree.path, {u"listen"_s});
        EXPECT_THAT(archiveShop(), FailsWith("Something from this project is still running"));
    }

    shop.git({u"worktree"_s, u"lock"_s, tree.path});
    EXPECT_THAT(archiveShop(), FailsWith("is locked"));
    shop.git({u"worktree"_s, u"unlock"_s, tree.path});

    writeFile(archive);
    EXPECT_THAT(archiveShop(), FailsWith(u"Could not create "_s + archive));
    ASSERT_TRUE(QFile::remove(archive));

    workspace.repository(u"blog"_s).worktree(u"guest"_s, shop.path + u"/guest"_s);
    EXPECT_THAT(archiveShop(), FailsWith("Another project is inside"));
    EXPECT_TRUE(shop.exists() && tree.exists());
}

TEST_F(Archive, AWorktreeOnAnotherVolumeStopsItBeforeAnythingMoves)
{
    REQUIRE_OWN_PROCESSES();
    const Volume volume(Sandbox::home() + u"/disk"_s);
    const auto first = shop.worktree(u"first"_s);
    shop.worktree(u"far"_s, volume.path() + u"/far"_s);

    EXPECT_THAT(archiveShop(), FailsWith("is on another volume"));
    EXPECT_TRUE(first.exists());
    EXPECT_FALSE(entryExists(archive));
}

} // namespace
