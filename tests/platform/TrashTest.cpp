#include "platform/Trash.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "base/Shell.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/TrashCan.h"
#include "kit/Volume.h"
#include "platform/Host.h"
#include "platform/Rename.h"

#include <QDir>

#include <unistd.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

Result<TrashedItem> trash(const QString &path)
{
    return linuxHost().trash->moveToTrash(path);
}

QString homeTrash()
{
    return linuxHost().places.data + u"/Trash"_s;
}

const QString userID = QString::number(getuid());

} // namespace

TEST(Trash, ItemsWithAwkwardNamesComeBackIntact)
{
    ASSERT_FALSE(entryExists(linuxHost().places.data));
    for (const QString &name : {u"100%20 sure"_s, u"two\nlines"_s, QString(255, u'x'), u"😀"_s.repeated(63)}) {
        const QString folder = Sandbox::home() + u'/' + name;
        const QString file = writeFile(folder + u"/deep/work.txt"_s, "unfinished");

        ASSERT_TRUE(trash(folder)) << name;

        EXPECT_FALSE(entryExists(folder));
        EXPECT_THAT(trashedPaths(), ElementsAre(folder));
        EXPECT_TRUE(restoreFromTrash(folder));
        EXPECT_EQ(readFile(file), "unfinished");
    }
}

TEST(Trash, ANameThatIsNotTextIsNeverTakenForAnother)
{
    const QString twin = writeFile(Sandbox::home() + u"/wt-\ufffd/work.txt"_s, "twin");
    const QString folder = decodedPath(QFile::encodeName(Sandbox::home()) + "/wt-\xff");
    writeFile(folder + u"/work.txt"_s, "unfinished");

    ASSERT_TRUE(trash(folder));

    EXPECT_FALSE(entryExists(folder));
    EXPECT_EQ(readFile(twin), "twin");
    // Qt cannot list a name that is not text.
    const auto notes = Shell::run(u"/bin/sh"_s, {u"-c"_s, u"cat \"$0\"/info/*"_s, homeTrash()}, 10s);
    EXPECT_THAT(Shell::outputOf(notes).value_or(""),
                testing::HasSubstr("Path=" + QFile::encodeName(Sandbox::home()).toPercentEncoding("/") + "/wt-%FF\n"));
}

TEST(Trash, ANameClashReplacesNothing)
{
    const QString withoutNote = writeFile(homeTrash() + u"/files/notes"_s, "stray");
    const QString first = writeFile(Sandbox::home() + u"/a/notes"_s, "first");
    const QString second = writeFile(Sandbox::home() + u"/b/notes"_s, "second");

    ASSERT_TRUE(trash(first) && trash(second));

    EXPECT_THAT(trashedPaths(), ElementsAre(first, second));
    EXPECT_TRUE(restoreFromTrash(second) && restoreFromTrash(first));
    EXPECT_EQ(readFile(first), "first");
    EXPECT_EQ(readFile(second), "second");
    EXPECT_EQ(readFile(withoutNote), "stray");
}

TEST(Trash, MovesALinkAndNotWhatItPointsTo)
{
    const QString file = writeFile(Sandbox::home() + u"/kept/file"_s);
    const QString link = Sandbox::home() + u"/link"_s;
    QFile::link(Sandbox::home() + u"/kept"_s, link);

    ASSERT_TRUE(trash(link + u'/'));

    EXPECT_THAT(trashedPaths(), ElementsAre(link));
    EXPECT_TRUE(entryExists(file));
}

TEST(Trash, AnotherVolumeHasATrashOfItsOwn)
{
    REQUIRE_OWN_PROCESSES();
    QDir().mkpath(Sandbox::root() + u"/elsewhere"_s);
    const Volume drive(Sandbox::root() + u"/drive"_s);
    const Volume bound(Sandbox::root() + u"/bound"_s, Sandbox::root() + u"/elsewhere"_s);

    EXPECT_EQ(linuxHost().trash->volumeTrashFor(writeFile(Sandbox::home() + u"/notes"_s)), std::nullopt);
    for (const QString &volume : {drive.path(), bound.path()}) {
        const QString file = writeFile(volume + u"/project/50% done"_s, "work");
        EXPECT_EQ(linuxHost().trash->volumeTrashFor(file), volume + u"/.Trash-"_s + userID);
        EXPECT_EQ(macHost().trash->volumeTrashFor(file), volume + u"/.Trashes/"_s + userID);
        ASSERT_TRUE(trash(file)) << volume;

        EXPECT_EQ(readFile(volume + u"/.Trash-"_s + userID + u"/files/50% done"_s), "work");
        EXPECT_TRUE(restoreFromTrash(file));
    }
}

TEST(Trash, FindsTheNotesThatNameAnItemAndRemovesOnlyOneThatStandsForNothing)
{
    REQUIRE_OWN_PROCESSES();
    const Volume drive(Sandbox::root() + u"/drive"_s);
    const auto host = linuxHost();
    QStringList left;
    for (const QString &volume : {Sandbox::home(), drive.path()}) {
        const QString file = writeFile(volume + u"/a/50% done"_s);
        const QString other = writeFile(volume + u"/b/50% done"_s);
        ASSERT_TRUE(trash(file) && trash(other));
        ASSERT_TRUE(trash(writeFile(file)));

        const QList<Trash::Note> notes = host.trash->notesNaming(file);
        ASSERT_EQ(notes.size(), 2) << volume;
        // As if the move of the first had been cut short between its note and the rename.
        ASSERT_TRUE(QFile::rename(notes[0].item, file));
        EXPECT_FALSE(host.trash->removeOrphanNote(notes[1]));
        EXPECT_TRUE(host.trash->removeOrphanNote(notes[0]));
        EXPECT_EQ(host.trash->notesNaming(file), QList{notes[1]});
        left << file << other;
    }
    left.sort();
    EXPECT_EQ(trashedPaths(), left);
}

TEST(Trash, AFailureLeavesTheItemWhereItIs)
{
    REQUIRE_OWN_PROCESSES();
    const Volume shared(Sandbox::root() + u"/shared"_s);
    QFile::link(Sandbox::home(), shared.path() + u"/.Trash-"_s + userID);
    const Volume unwritable(homeTrash() + u"/files"_s);
    unwritable.makeReadOnly();

    for (const QString &file : {writeFile(Sandbox::home() + u"/file"_s), writeFile(shared.path() + u"/file"_s)}) {
        EXPECT_FALSE(trash(file)) << file;
        EXPECT_EQ(readFile(file), "text\n");
    }
    EXPECT_FALSE(trash({}));
    EXPECT_EQ(trash(Sandbox::home() + u"/missing"_s).error(), u"No such file or directory"_s);
    EXPECT_THAT(trashedPaths(), IsEmpty());
}

TEST(Trash, SaysWithoutMakingAnythingWhyAMoveWouldFail)
{
    REQUIRE_OWN_PROCESSES();
    const Volume fresh(Sandbox::root() + u"/fresh"_s);
    const Volume readOnly(Sandbox::root() + u"/read-only"_s);
    const QString onReadOnly = writeFile(readOnly.path() + u"/file"_s);
    readOnly.makeReadOnly();
    const Volume shared(Sandbox::root() + u"/shared"_s);
    QFile::link(Sandbox::home(), shared.path() + u"/.Trash-"_s + userID);
    const QString besidePlanted = writeFile(shared.path() + u"/file"_s);

    const auto expectSameRefusal = [](const Host &host, const QString &path) {
        const Result<> said = host.trash->canMoveToTrash(path);
        ASSERT_FALSE(said) << path;
        EXPECT_EQ(said.error(), host.trash->moveToTrash(path).error()) << path;
    };
    for (const Host &host : {linuxHost(), macHost()}) {
        const QString file = writeFile(fresh.path() + u"/file"_s);
        EXPECT_TRUE(host.trash->canMoveToTrash(file));
        EXPECT_THAT(QDir(fresh.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                    ElementsAre(u"file"_s));
        expectSameRefusal(host, onReadOnly);
        expectSameRefusal(host, Sandbox::home() + u"/missing"_s);
    }
    expectSameRefusal(linuxHost(), besidePlanted);
    EXPECT_THAT(trashedPaths(), IsEmpty());
}

TEST(Trash, TheMacKeepsOneInTheHomeFolderAndOneOnEachVolume)
{
    REQUIRE_OWN_PROCESSES();
    const Volume drive(Sandbox::root() + u"/drive"_s);
    for (const QString &folder : {Sandbox::home() + u"/a"_s, Sandbox::home() + u"/b"_s, drive.path()})
        EXPECT_TRUE(macHost().trash->moveToTrash(writeFile(folder + u"/notes"_s)));

    EXPECT_THAT(QDir(Sandbox::home() + u"/.Trash"_s).entryList(QDir::Files), ElementsAre(u"notes"_s, u"notes 2"_s));
    EXPECT_TRUE(entryExists(drive.path() + u"/.Trashes/"_s + userID + u"/notes"_s));
}

TEST(Trash, PutsAnItemBackExactlyAndReplacesNothingThere)
{
    REQUIRE_OWN_PROCESSES();
    const Volume drive(Sandbox::root() + u"/drive"_s);
    for (const Host &host : {linuxHost(), macHost()}) {
        for (const QString &folder : {Sandbox::home() + u"/project"_s, drive.path() + u"/project"_s}) {
            const QString file = writeFile(folder + u"/work.txt"_s, "unfinished");
            const auto moved = host.trash->moveToTrash(folder);
            ASSERT_TRUE(moved) << folder;
            EXPECT_EQ(moved->originalPath, folder);
            EXPECT_EQ(readFile(moved->path + u"/work.txt"_s), "unfinished");
            EXPECT_EQ(entryExists(moved->note), !moved->note.isEmpty());

            // Whatever took the name meanwhile stays, and so does the way back from the Trash.
            const QString newcomer = writeFile(folder + u"/new.txt"_s);
            EXPECT_EQ(host.trash->putBack(*moved).error(), errorText(EEXIST));
            EXPECT_TRUE(entryExists(newcomer) && entryExists(moved->path));
            ASSERT_TRUE(QDir(folder).removeRecursively());

            ASSERT_TRUE(host.trash->putBack(*moved));
            EXPECT_EQ(readFile(file), "unfinished");
            EXPECT_FALSE(entryExists(moved->path));
            EXPECT_FALSE(entryExists(moved->note));
            EXPECT_THAT(trashedPaths(), IsEmpty());
            ASSERT_TRUE(QDir(folder).removeRecursively());
        }
    }
}

TEST(Rename, DoesNotEvenReplaceAnEmptyFolder)
{
    const QString file = writeFile(Sandbox::home() + u"/project/file"_s);
    QDir().mkpath(u"taken"_s);

    EXPECT_EQ(renameWithoutReplacing(Sandbox::home() + u"/project"_s, u"taken"_s), std::errc::file_exists);
    EXPECT_TRUE(entryExists(file));
}
