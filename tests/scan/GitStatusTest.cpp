#include "scan/GitStatus.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "kit/TestFiles.h"
#include "kit/Workspace.h"
#include "platform/Host.h"

#include <QFile>

#include <fstream>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// The text with each "|" made a NUL.
QByteArray fields(QByteArray text)
{
    return text.replace('|', '\0');
}

TEST(ClassifyPorcelain, TellsKindsAndFurnitureApart)
{
    using enum DirtyEntry::Kind;
    const QList<DirtyEntry> expected{
        {u"two\nlines"_s, modified}, {u"added"_s, staged},          {u"new"_s, renamed},
        {u"gone"_s, deleted},        {u"both"_s, conflict},         {u"web/node_modules/"_s, untracked, true},
        {u"build"_s, untracked},     {u"dist/notes/"_s, untracked}, {u"dist/app.js"_s, modified},
    };
    EXPECT_EQ(classifyPorcelain(fields(" M two\nlines|A  added|R  new|?? old| D gone|AA both|?? web/node_modules/|"
                                       "?? build|?? dist/notes/|MM dist/app.js|")),
              expected);
}

TEST(ClassifyPorcelain, OnlyNoOutputMeansClean)
{
    EXPECT_EQ(classifyPorcelain({}), QList<DirtyEntry>());
    for (const char *output : {"\n", "|", " M cut off", "?? |", "R  new|", "XY file|", "   file|", "fatal: no|"})
        EXPECT_EQ(classifyPorcelain(fields(output)), std::nullopt) << output;
}

class Status : public testing::Test
{
protected:
    QStringList changes() const
    {
        const auto status = gitStatus(linuxHost().programs, shop.path, 120s);
        return status ? mapped(status->entries, &DirtyEntry::path) : QStringList{status.error()};
    }

    Checkout addSubmodule() const
    {
        const auto library = Workspace().repository(u"library"_s);
        library.commit(u".gitattributes"_s, "* filter=trap\n");
        shop.git({u"-c"_s, u"protocol.file.allow=always"_s, u"submodule"_s, u"add"_s, library.path, u"library"_s});
        shop.commit(u"other.txt"_s);
        return {shop.path + u"/library"_s};
    }

    /// Git must read a file again when its time is not the one in the index.
    static void touch(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60), QFile::FileModificationTime);
    }

    Repository shop = Workspace().repository(u"shop"_s);
    QString sprung = Sandbox::root() + u"/sprung"_s;
    QString trap = script(u"trap"_s, "touch " + sprung.toUtf8() + "; cat");
};

TEST_F(Status, SeesAFileWhoseNameIsNoText)
{
    std::ofstream(shop.path.toStdString() + "/caf\xe9.txt") << "work";

    const auto status = gitStatus(linuxHost().programs, shop.path, 120s);
    ASSERT_TRUE(status);
    EXPECT_EQ(status->entries.size(), 1);
    EXPECT_TRUE(status->lastChange);
    // Qt cannot name the file, and so could not clear the test's folder away.
    shop.git({u"clean"_s, u"--force"_s});
}

TEST_F(Status, NoSettingHidesAChange)
{
    const Checkout library = addSubmodule();
    const auto decoy = shop.worktree(u"decoy"_s);
    ASSERT_THAT(changes(), IsEmpty());
    for (const Checkout &checkout : {Checkout(shop), library}) {
        checkout.write(u"notes.txt"_s);
        checkout.git({u"config"_s, u"status.showUntrackedFiles"_s, u"no"_s});
    }
    shop.git({u"config"_s, u"diff.ignoreSubmodules"_s, u"all"_s});
    shop.git({u"config"_s, u"submodule.library.ignore"_s, u"all"_s});
    shop.git({u"config"_s, u"core.worktree"_s, decoy.path});
    EXPECT_THAT(changes(), ElementsAre(u"notes.txt"_s, u"library"_s));

    library.commit(u"notes.txt"_s);
    EXPECT_THAT(changes(), ElementsAre(u"library"_s, u"notes.txt"_s));
    QFile::remove(library.path + u"/.git"_s);
    EXPECT_THAT(changes(), ElementsAre(u"notes.txt"_s, u"library/"_s));
}

TEST_F(Status, RunsNoCommandOfTheRepositoryOrOfItsSubmodules)
{
    shop.commit(u".gitattributes"_s, "README.md filter=trap\nother.txt filter=Long.Running\n");
    const Checkout library = addSubmodule();
    const QString included =
        writeFile(Sandbox::root() + u"/more"_s, "[filter \"Long.Running\"]\nprocess = " + trap.toUtf8());
    for (const Checkout &checkout : {Checkout(shop), library}) {
        checkout.git({u"config"_s, u"core.fsmonitor"_s, trap});
        checkout.git({u"config"_s, u"filter.trap.clean"_s, trap});
        checkout.git({u"config"_s, u"filter.trap.required"_s, u"true"_s});
        checkout.git({u"config"_s, u"include.path"_s, included});
        touch(checkout.path + u"/README.md"_s);
    }
    touch(shop.path + u"/other.txt"_s);

    EXPECT_THAT(changes(), IsEmpty());
    shop.git({u"config"_s, u"filter.a=b.clean"_s, trap});
    EXPECT_THAT(changes(), ElementsAre(Says("cannot be switched off")));
    EXPECT_FALSE(entryExists(sprung));
}

TEST_F(Status, KeepsTheFiltersThatTheUserSetUp)
{
    shop.git({u"config"_s, u"--global"_s, u"filter.shout.clean"_s, u"tr a-z A-Z"_s});
    shop.commit(u".gitattributes"_s, "*.txt filter=shout\n");
    shop.commit(u"quiet.txt"_s);
    shop.git({u"config"_s, u"filter.other.clean"_s, trap});
    touch(shop.path + u"/quiet.txt"_s);

    EXPECT_THAT(changes(), IsEmpty());
}

} // namespace
