#include "disk/insight/FolderSizes.h"

#include "base/Shell.h"
#include "disk/TreeWalk.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"
#include "kit/WithoutPrivileges.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

using testing::ElementsAre;

namespace {

quint64 du(const QString &path)
{
    const auto output = Shell::outputOf(Shell::run(u"/usr/bin/du"_s, {u"-s"_s, u"-B1"_s, path}, 120s));
    return output.value_or(QByteArray()).split('\t').first().toULongLong();
}

void hardLink(const QString &original, const QString &name)
{
    QDir().mkpath(name.section(u'/', 0, -2));
    ASSERT_EQ(::link(QFile::encodeName(original), QFile::encodeName(name)), 0);
}

} // namespace

/// The trees are walked in parts, and still counted as one walk of each counts them, and as du does.
TEST(FolderSizes, CountTreesWalkedInPartsAsWholeWalksDo)
{
    REQUIRE_OWN_PROCESSES();
    const QString root = Sandbox::root();
    const QString shop = root + u"/shop"_s;
    const QString store = writeFile(root + u"/store/package.js"_s, QByteArray(300'000, 'p'));
    const QString shared = writeFile(shop + u"/node_modules/a/index.js"_s, QByteArray(200'000, 'a'));
    // One file under three names in three parts of the tree and above them, and once in another tree.
    hardLink(shared, shop + u"/node_modules/b/again.js"_s);
    hardLink(shared, shop + u"/shared.js"_s);
    hardLink(store, shop + u"/node_modules/c/lib/package.js"_s);
    hardLink(store, shop + u"/vendor/d/package.js"_s);
    ASSERT_TRUE(QFile::resize(writeFile(shop + u"/src/deep/sparse.bin"_s), qint64(1) << 30));
    ASSERT_TRUE(QFile::link(root + u"/store"_s, shop + u"/src/store"_s));
    writeFile(root + u"/elsewhere/film.mov"_s, QByteArray(1 << 20, 'f'));
    // du would go into the mounts.
    const quint64 shopOnItsOwn = du(shop);
    const Volume top(shop + u"/mounted"_s, root + u"/elsewhere"_s);
    const Volume inPart(shop + u"/node_modules/a/mounted"_s, root + u"/elsewhere"_s);
    writeFile(root + u"/blog/README"_s);
    const QString single = writeFile(root + u"/notes.txt"_s, QByteArray(10'000, 'n'));
    const QStringList trees{shop, root + u"/blog"_s, single, root + u"/missing"_s, root + u"/store"_s};

    FolderSizes sizes({{root + u"/store"_s, 7}}, {});
    const auto measured = sizes.of(trees);

    ASSERT_EQ(measured.size(), trees.size());
    for (qsizetype index = 0; index < 3; ++index)
        EXPECT_EQ(measured[index], DiskReclaimScanner::walk(trees[index]).bytes) << trees[index];
    EXPECT_EQ(measured[0], shopOnItsOwn);
    EXPECT_EQ(measured[1], du(trees[1]));
    EXPECT_EQ(measured[2], du(single));
    EXPECT_FALSE(measured[3]);
    EXPECT_EQ(measured[4], 7u);
    EXPECT_THAT(sizes.skippedMounts(), ElementsAre(top.path(), inPart.path()));
}

TEST(FolderSizes, GiveNoSizeForATreeThatCouldNotBeReadWhole)
{
    const QString root = Sandbox::root();
    writeFile(root + u"/blog/src/index.js"_s);
    const QStringList trees{root + u"/shop"_s, root + u"/docs"_s, root + u"/blog"_s};
    // Above the parts, and inside one.
    writeFile(root + u"/shop/README"_s);
    writeFile(root + u"/docs/guide/chapter/one.md"_s);
    for (const QString &secret : {root + u"/shop/secret"_s, root + u"/docs/guide/chapter/secret"_s})
        ASSERT_EQ(::mkdir(QFile::encodeName(secret), 0), 0);
    const WithoutPrivileges ordinaryUser;

    FolderSizes sizes({}, {});
    const auto measured = sizes.of(trees);

    EXPECT_FALSE(measured[0]);
    EXPECT_FALSE(measured[1]);
    EXPECT_EQ(measured[2], du(trees[2]));
    EXPECT_TRUE(sizes.mayHoldLinkedFiles(trees[0]));
    EXPECT_FALSE(sizes.mayHoldLinkedFiles(trees[2]));
}
