#include "disk/TreeWalk.h"

#include "DiskFixture.h"
#include "base/FileDescriptor.h"
#include "base/Shell.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"
#include "kit/WithoutPrivileges.h"

#include <QCryptographicHash>
#include <QFile>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace DiskReclaimScanner;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

quint64 du(const QString &path)
{
    const auto output = Shell::outputOf(Shell::run(u"/usr/bin/du"_s, {u"-s"_s, u"-B1"_s, path}, 120s));
    return output.value_or(QByteArray()).split('\t').first().toULongLong();
}

class TreeWalks : public DiskFixture
{
};

} // namespace

TEST_F(TreeWalks, SizesEqualThoseOfDu)
{
    const QString modules = install(shop.path);
    const QByteArray original = QFile::encodeName(modules + u"/left-pad/lib/index.js"_s);
    ASSERT_EQ(::link(original, QFile::encodeName(modules + u"/again.js"_s)), 0);
    ASSERT_TRUE(QFile::resize(writeFile(modules + u"/sparse.bin"_s), qint64(1) << 30));
    ASSERT_TRUE(QFile::link(Sandbox::root(), modules + u"/outside"_s));
    const FileDescriptor oddName(::creat(QFile::encodeName(modules) + "/\xff\xfe", 0600));
    const Checkout inner = shop.worktree(u"inner"_s, at(u".trees/inner"_s));
    install(inner.path);
    request.roots << DiskScanRoot{inner.path};

    const DiskScanResult result = scan();

    ASSERT_THAT(offered(result), ElementsAre(inner.path + u"/node_modules"_s, modules));
    EXPECT_EQ(result.itemSizes().value(modules), du(modules));
    EXPECT_EQ(result.rootSizes.value(inner.path), du(inner.path));
    EXPECT_EQ(result.rootSizes.value(shop.path), du(shop.path));
}

TEST_F(TreeWalks, TheDigestCoversPathsAndIdentitiesInNameOrder)
{
    for (const QString &name : {u"b"_s, u"a/z"_s, u"a.txt"_s, u"B"_s})
        writeFile(at(u"tree/"_s + name));

    QCryptographicHash expected(QCryptographicHash::Sha256);
    for (const QString &name : {u""_s, u"B"_s, u"a"_s, u"a/z"_s, u"a.txt"_s, u"b"_s}) {
        const DiskFileIdentity entry = fileIdentity(at(u"tree/"_s + name)).value();
        const FileTime born = entry.born.value_or(FileTime{});
        const qint64 words[]{
            qint64(entry.device), qint64(entry.inode),   entry.mode,          entry.size,   entry.modified.seconds,
            entry.modified.nanos, entry.changed.seconds, entry.changed.nanos, born.seconds, born.nanos};
        expected.addData(name.toUtf8() + '\0' + QByteArray(reinterpret_cast<const char *>(words), sizeof words));
    }

    EXPECT_EQ(fingerprintedWalk(at(u"tree"_s)).fingerprint.value().digest.toLatin1(), expected.result().toHex());
}

TEST_F(TreeWalks, ALinkOrATreeWithAPipeIsMeasuredButNotFingerprinted)
{
    const QString modules = install(shop.path);
    ASSERT_TRUE(QFile::link(modules, at(u"link"_s)));
    EXPECT_EQ(fingerprintedWalk(at(u"link"_s)).bytes, du(at(u"link"_s)));
    EXPECT_FALSE(fingerprintedWalk(at(u"link"_s)).fingerprint);

    ASSERT_EQ(::mkfifo(QFile::encodeName(modules + u"/pipe"_s), 0600), 0);
    EXPECT_GT(fingerprintedWalk(modules).bytes, 1'000'000u);
    EXPECT_FALSE(fingerprintedWalk(modules).fingerprint);
}

TEST_F(TreeWalks, ABindMountIsListedAndNotEntered)
{
    REQUIRE_OWN_PROCESSES();
    const QString elsewhere = Sandbox::root() + u"/elsewhere"_s;
    install(elsewhere);
    writeLarge(elsewhere + u"/film.mov"_s);
    const QString modules = install(shop.path);
    const quint64 ownBytes = du(shop.path);
    const Volume inRoot(at(u"shared"_s), elsewhere);
    const Volume inItem(modules + u"/shared"_s, elsewhere);

    const DiskScanResult result = scan();

    EXPECT_THAT(result.skippedMounts, ElementsAre(inItem.path(), inRoot.path()));
    EXPECT_THAT(offered(result), IsEmpty());
    EXPECT_THAT(result.warnings, ElementsAre(Says("1 item(s)")));
    EXPECT_NEAR(double(result.rootSizes.value(shop.path)), double(ownBytes), 100'000);
}

TEST_F(TreeWalks, AVeryDeepTreeIsMeasuredWithFewDescriptorsAndGivesAWarning)
{
    const QString modules = install(shop.path);
    FileDescriptor folder(::open(QFile::encodeName(modules), O_RDONLY | O_CLOEXEC));
    for (int depth = 0; depth < 3000; ++depth) {
        ASSERT_EQ(::mkdirat(folder.get(), "a", 0700) + ::mkdirat(folder.get(), "b", 0700), 0);
        folder = FileDescriptor(::openat(folder.get(), "a", O_RDONLY | O_CLOEXEC));
    }
    rlimit usual{};
    ::getrlimit(RLIMIT_NOFILE, &usual);
    const rlimit few{256, usual.rlim_max};
    ::setrlimit(RLIMIT_NOFILE, &few);

    const DiskScanResult result = scan();

    ::setrlimit(RLIMIT_NOFILE, &usual);
    EXPECT_THAT(offered(result), IsEmpty());
    EXPECT_THAT(result.warnings, ElementsAre(Says("1 item(s)")));
    EXPECT_EQ(result.rootSizes.value(shop.path), du(shop.path));
}

TEST_F(TreeWalks, AnUnreadableFolderGivesAWarning)
{
    const QString secret = install(shop.path) + u"/secret"_s;
    ASSERT_EQ(::mkdir(QFile::encodeName(secret), 0), 0);
    const WithoutPrivileges ordinaryUser;

    const DiskScanResult result = scan();

    EXPECT_THAT(offered(result), IsEmpty());
    EXPECT_THAT(
        result.warnings,
        ElementsAre(u"1 item(s) changed or could not be fully verified during the disk scan; they were omitted."_s));
    // What could be seen of the worktree is less than it holds.
    EXPECT_FALSE(result.rootSizes.contains(shop.path));
}

TEST_F(TreeWalks, AFingerprintGivesUpAtTwoHundredThousandEntries)
{
    REQUIRE_OWN_PROCESSES();
    const Volume memory(Sandbox::root() + u"/memory"_s);
    const FileDescriptor folder(::open(QFile::encodeName(memory.path()), O_RDONLY | O_CLOEXEC));
    for (int index = 0; index < 199'999; ++index)
        ASSERT_EQ(::mknodat(folder.get(), std::to_string(index).c_str(), S_IFREG | 0600, 0), 0);
    EXPECT_TRUE(fingerprintedWalk(memory.path()).fingerprint);

    writeFile(memory.path() + u"/last"_s);
    EXPECT_FALSE(fingerprintedWalk(memory.path()).bytes);
    EXPECT_TRUE(walk(memory.path()).bytes);
}
