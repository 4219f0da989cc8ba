#include "base/Files.h"

#include "base/Log.h"
#include "base/Parallel.h"
#include "base/Paths.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"

#include <QDir>

#include <sys/stat.h>

using testing::ContainsRegex;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

TEST(Files, ReadersNeverSeeHalfOfAWriteAndNoTemporaryStays)
{
    const QString path = Sandbox::home() + u"/new/state.json"_s;
    Parallel::forEach(40, 8, [&](qsizetype index) {
        EXPECT_TRUE(writeFileAtomically(path, QByteArray(100'000, char('A' + index))));
        const QByteArray seen = readFile(path).value_or("?");
        EXPECT_EQ(seen.count(seen.front()), 100'000);
    });

    EXPECT_THAT(QDir(parentPath(path)).entryList(QDir::Files | QDir::Hidden), ElementsAre(u"state.json"_s));
    EXPECT_FALSE(writeFileAtomically(path + u"/below-a-file"_s, "x"));
}

TEST(Files, AWriteThatFailsSaysTheSystemsReason)
{
    REQUIRE_OWN_PROCESSES();
    const Volume full(Sandbox::root() + u"/full"_s);
    full.fill();
    const Volume readOnly(Sandbox::root() + u"/read-only"_s);
    readOnly.makeReadOnly();
    const QString file = writeFile(Sandbox::root() + u"/file"_s);
    const std::pair<QString, QString> cases[] = {
        {full.path() + u"/state.json"_s, u"No space left on device"_s},
        {readOnly.path() + u"/support/state.json"_s, u"Read-only file system"_s},
        {file + u"/state.json"_s, u"Not a directory"_s},
    };
    for (const auto &[path, reason] : cases) {
        const Result<> written = writeFileAtomically(path, QByteArray(8192, 'x'));
        ASSERT_FALSE(written) << path;
        EXPECT_EQ(written.error(), reason) << path;
        EXPECT_FALSE(entryExists(path));
    }
}

TEST(Files, ReadsOnlyRegularFilesWithinTheLimit)
{
    mkfifo("pipe", 0600);

    EXPECT_FALSE(readFile(u"pipe"_s));
    EXPECT_FALSE(readFile(Sandbox::home()));
    EXPECT_FALSE(readFile(writeFile(Sandbox::root() + u"/large"_s, "12345"), 4));
}

TEST(Paths, ResolveLinksAsFarAsThePathExists)
{
    QFile::link(Sandbox::home(), u"link"_s);

    EXPECT_EQ(normalizedPath(u"link/./gone/deeper/"_s), Sandbox::home() + u"/gone/deeper"_s);
    EXPECT_TRUE(pathContains(Sandbox::home(), u"link/file"_s));
    EXPECT_TRUE(pathContains(u"/"_s, Sandbox::home()));
    EXPECT_FALSE(pathContains(Sandbox::home(), Sandbox::home() + u"less"_s));
    EXPECT_FALSE(pathContains({}, Sandbox::home()));
}

TEST(Paths, HoldNamesThatAreNotTextApartFromEveryOtherPath)
{
    // Bytes as the system gives them, and whether they are text.
    const std::pair<QByteArray, bool> names[] = {
        {"/w/caf\xc3\xa9", true}, {"/w/\xf0\x9f\x93\x81", true}, {"/w/wt-\xff", false},  {"/w/wt-\xef\xbf\xbd", true},
        {"/w/\xc0\xaf", false},   {"/w/\xed\xa0\x80", false},    {"/w/\xe2\x82", false}, {"/w/\xe9t\xe9", false},
    };
    QStringList texts;
    for (const auto &[bytes, isText] : names) {
        SCOPED_TRACE(bytes.toStdString());
        const QString text = decodedPath(bytes);
        EXPECT_EQ(encodedPath(text), bytes);
        EXPECT_EQ(isExactPath(text), isText);
        EXPECT_EQ(text == QFile::decodeName(bytes), isText);
        texts << text;
    }
    texts.removeDuplicates();
    EXPECT_EQ(texts.size(), std::size(names));
    EXPECT_EQ(readablePath(decodedPath("/w/wt-\xff\xc3\xa9")), u"/w/wt-\\xFF\u00e9"_s);

    const QByteArray folder = QFile::encodeName(Sandbox::home()) + "/wt-\xff";
    ASSERT_EQ(::mkdir(folder.constData(), 0700), 0);
    writeFile(decodedPath(folder) + u"/notes.txt"_s);
    EXPECT_TRUE(entryExists(decodedPath(folder + "/notes.txt")));
    EXPECT_FALSE(entryExists(Sandbox::home() + u"/wt-\ufffd"_s));
    EXPECT_EQ(normalizedPath(decodedPath(folder + "/./notes.txt")), decodedPath(folder + "/notes.txt"));
}

TEST(Log, RotatesALargeFileAndNotesASessionThatDidNotEnd)
{
    const QString folder = Sandbox::home();
    const auto logged = [&] { return readFile(Log::fileURL(folder)).value_or("").toStdString(); };
    writeFile(Log::fileURL(folder), QByteArray(2'000'001, 'x'));
    writeFile(folder + u"/session.active"_s);

    Log::info(u"too early"_s);
    Log::start(folder);
    Log::warn(u"two\nlines"_s);
    Log::shutdownCleanly();

    EXPECT_THAT(logged(), HasSubstr("WARNING: previous session did not exit cleanly"));
    EXPECT_THAT(logged(), ContainsRegex(R"([-0-9]{10} [:0-9]{8}\.[0-9]{3} WARN: two\\nlines)"));
    EXPECT_THAT(logged(), Not(HasSubstr("too early")));
    EXPECT_EQ(QFileInfo(folder + u"/Tessarune.previous.log"_s).size(), 2'000'001);
    EXPECT_FALSE(entryExists(folder + u"/session.active"_s));
}
