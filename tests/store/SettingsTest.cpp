#include "base/Files.h"
#include "kit/SessionLog.h"
#include "kit/TestFiles.h"
#include "kit/store/StoreFixture.h"
#include "model/Wording.h"

#include <QDir>

namespace {

struct Settings : StoreFixture {
    QString file = host.places.support + u"/settings.json"_s;

    QFileInfoList keptCopies() const { return QDir(host.places.support).entryInfoList({u"settings.damaged-*"_s}); }

    /// Waits until the window has taken in that another program protects this folder.
    [[nodiscard]] bool awaitProtected(const QString &path)
    {
        return waitUntil([&] { return state().settings().diskProtectedPaths.contains(path); });
    }
};

qsizetype linesSaying(const std::string &log, const std::string &text)
{
    qsizetype count = 0;
    for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
        ++count;
    return count;
}

const std::string takenIn = "settings.json was changed outside Velk Zeduv; Velk Zeduv uses them from now on.";

} // namespace

TEST_F(Settings, SurviveARestartAndThePlainSwitchIsNotSavedByItself)
{
    EXPECT_EQ(state().settings(), AppSettings::fallback(Sandbox::home()));
    EXPECT_EQ(state().actionMessage(), std::nullopt);
    state().settings.edit([](AppSettings &settings) { settings.diskProtectedPaths = {u"/keep"_s}; });
    EXPECT_TRUE(state().saveSettings());
    quit();

    qputenv("TESSARUNE_PLAIN", "1");
    EXPECT_EQ(state().settings().diskProtectedPaths, QStringList{u"/keep"_s});
    EXPECT_TRUE(Wording::current());
    quit();
    qunsetenv("TESSARUNE_PLAIN");
    EXPECT_FALSE(state().settings().plainLanguage);
}

TEST_F(Settings, ThatAreDamagedAreKeptInOneCopyAndTheUserIsTold)
{
    for (const QByteArray damaged : {R"({"projectRoots": ["/srv/shop"], "diskProtectedPaths": ["/ke)",
                                     R"({"projectRoots": ["/srv/shop"], "diskProtectedPaths": "/keep"})"}) {
        writeFile(file, damaged);
        state();
        quit();
        const ActionMessage message = takeMessage();
        EXPECT_TRUE(state().saveSettings());
        quit();

        ASSERT_EQ(keptCopies().size(), 1);
        const QFileInfo copy = keptCopies().first();
        EXPECT_EQ(readFile(copy.filePath()), damaged);
        EXPECT_EQ(message.kind, ActionMessage::Kind::failure);
        EXPECT_THAT(message.detail, Says(copy.fileName()));
        QFile::remove(copy.filePath());
    }
}

TEST_F(Settings, ThatCannotBeReadAreSetAsideBeforeTheFirstSave)
{
    writeFile(file + u"/inside"_s);
    EXPECT_EQ(takeMessage().title, "Settings could not be read");

    EXPECT_TRUE(state().saveSettings());
    ASSERT_EQ(keptCopies().size(), 1);
    EXPECT_TRUE(entryExists(keptCopies().first().filePath() + u"/inside"_s));
    EXPECT_EQ(readFile(file), state().settings().encode());
}

TEST_F(Settings, ThatCannotBeSavedAreReportedAsAFailure)
{
    options.supportDirectory = writeFile(Sandbox::root() + u"/not-a-folder"_s);
    EXPECT_FALSE(state().saveSettings());
    const ActionMessage message = takeMessage();
    EXPECT_EQ(message.title, "Settings could not be saved");
    EXPECT_EQ(message.detail,
              "Your changes last only until Velk Zeduv quits, because settings.json could not be "
              "written: Not a directory.");
}

TEST_F(Settings, ChangedByAnotherProgramWhileTheWindowRunsAreKeptUnderTheWindowsChange)
{
    writeFile(file, R"({"projectRoots": ["/srv/shop"], "cleanupInactivityHours": 24})");
    state();
    const auto saveInWindow = [&](qint64 hours, const QString &protectedPath) {
        state().settings.edit([&](AppSettings &settings) {
            settings.cleanupInactivityHours = hours;
            settings.diskProtectedPaths << protectedPath;
        });
        EXPECT_TRUE(state().saveSettings());
    };
    const auto saved = [&] { return AppSettings::decode(readFile(file).value_or(""))->settings; };
    const auto outsideCopies = [&] { return QDir(host.places.support).entryInfoList({u"settings.outside-*"_s}); };

    const QByteArray edited = R"({"projectRoots": ["/srv/shop", "/srv/blog"], "cleanupInactivityHours": 24})";
    writeFile(file, edited);
    saveInWindow(24, u"/keep"_s);
    EXPECT_EQ(saved().projectRoots, (QStringList{u"/srv/shop"_s, u"/srv/blog"_s}));
    EXPECT_EQ(saved().diskProtectedPaths, QStringList{u"/keep"_s});
    EXPECT_EQ(state().settings(), saved());
    const ActionMessage told = takeMessage();
    EXPECT_EQ(told.title, "Settings were changed outside Velk Zeduv");
    EXPECT_EQ(told.detail, "Those changes were kept, and yours were saved on top of them.");
    EXPECT_TRUE(outsideCopies().isEmpty());

    saveInWindow(24, u"/also"_s);
    EXPECT_EQ(state().actionMessage(), std::nullopt);

    const QByteArray both = R"({"projectRoots": ["/srv/blog"], "cleanupInactivityHours": 72})";
    writeFile(file, both);
    saveInWindow(12, u"/third"_s);
    EXPECT_EQ(saved().projectRoots, QStringList{u"/srv/blog"_s});
    EXPECT_EQ(saved().cleanupInactivityHours, 12);
    ASSERT_EQ(outsideCopies().size(), 1);
    EXPECT_EQ(readFile(outsideCopies().first().filePath()), both);
    EXPECT_THAT(takeMessage().detail, Says(u"yours was saved. The file as it was is kept at "_s));

    const QByteArray broken = R"({"projectRoots": ["/srv/bl)";
    writeFile(file, broken);
    saveInWindow(6, u"/fourth"_s);
    EXPECT_EQ(saved(), state().settings());
    ASSERT_EQ(keptCopies().size(), 1);
    EXPECT_EQ(readFile(keptCopies().first().filePath()), broken);
    EXPECT_EQ(takeMessage().title, "Settings could not be read");
}

TEST_F(Settings, ChangedByAnotherProgramAreTakenInAsTheyLandAndNotWrittenBack)
{
    const SessionLog log;
    writeFile(file, R"({"projectRoots": ["/srv/shop"]})");
    state();

    // An editor that replaces the file, then one that writes into the file that replaced it.
    const QByteArray replaced = R"({"projectRoots": ["/srv/shop", "/srv/blog"], "diskProtectedPaths": ["/keep"]})";
    ASSERT_TRUE(writeFileAtomically(file, replaced));
    ASSERT_TRUE(awaitProtected(u"/keep"_s));
    EXPECT_EQ(state().settings().projectRoots, (QStringList{u"/srv/shop"_s, u"/srv/blog"_s}));
    const ActionMessage told = takeMessage();
    EXPECT_EQ(told.kind, ActionMessage::Kind::info);
    EXPECT_EQ(told.title, "Settings were changed outside Velk Zeduv");
    EXPECT_EQ(told.detail, "Velk Zeduv uses them from now on.");
    EXPECT_TRUE(
        waitUntil([&] { return log.text().find("scan started (roots: /srv/shop, /srv/blog)") != std::string::npos; }));

    const QByteArray written = R"({"projectRoots": ["/srv/blog"], "diskProtectedPaths": ["/keep", "/also"]})";
    writeFile(file, written);
    ASSERT_TRUE(awaitProtected(u"/also"_s));
    EXPECT_EQ(state().settings().projectRoots, QStringList{u"/srv/blog"_s});
    EXPECT_EQ(readFile(file), written);
    EXPECT_EQ(linesSaying(log.text(), takenIn), 2);
}

TEST_F(Settings, SavedByTheWindowAreNotTakenForAnotherProgramsChange)
{
    const SessionLog log;
    state().settings.edit([](AppSettings &settings) { settings.diskProtectedPaths = {u"/keep"_s}; });
    ASSERT_TRUE(state().saveSettings());
    // Smart Scan looks at the file before it plans.
    state().startSmartScan();
    EXPECT_EQ(state().actionMessage(), std::nullopt);

    writeFile(file, R"({"projectRoots": [], "diskProtectedPaths": ["/keep", "/also"]})");
    ASSERT_TRUE(awaitProtected(u"/also"_s));
    EXPECT_EQ(linesSaying(log.text(), "changed outside"), 1) << log.text();
}

TEST_F(Settings, ThatAnotherProgramDamagedKeepWhatTheWindowHadAndSaySoOnce)
{
    const SessionLog log;
    struct Damage {
        std::function<void()> done;
        qsizetype keptCopies;
    };
    const Damage damages[] = {
        {[&] { writeFile(file, R"({"projectRoots": [], "diskProtectedPaths": ["/ke)"); }, 1},
        {[&] {
             QFile::remove(file);
             QDir().mkdir(file);
         },
         0},
    };
    for (const auto &[damage, copies] : damages) {
        const auto toldBefore = linesSaying(log.text(), "settings could not be read");
        writeFile(file, R"({"projectRoots": [], "diskProtectedPaths": ["/keep"]})");
        const AppSettings had = state().settings();

        damage();
        const ActionMessage told = takeMessage();
        EXPECT_EQ(told.kind, ActionMessage::Kind::failure);
        EXPECT_EQ(told.title, "Settings could not be read");
        EXPECT_THAT(told.detail, Says("goes on with the settings it had"));
        EXPECT_EQ(state().settings(), had);
        EXPECT_FALSE(AppSettings::decode(readFile(file).value_or("")).has_value()) << "Nothing was written over it.";
        // Looked at again, as before each plan and each move, the same damage is not told again.
        damage();
        state().startSmartScan();
        ASSERT_TRUE(settle());

        QDir(file).removeRecursively();
        writeFile(file, R"({"projectRoots": [], "diskProtectedPaths": ["/keep", "/also"]})");
        ASSERT_TRUE(awaitProtected(u"/also"_s));
        EXPECT_EQ(takeMessage().title, "Settings were changed outside Velk Zeduv");
        EXPECT_EQ(linesSaying(log.text(), "settings could not be read"), toldBefore + 1) << log.text();
        EXPECT_TRUE(state().saveSettings());
        EXPECT_EQ(readFile(file), state().settings().encode());
        EXPECT_EQ(keptCopies().size(), copies) << "A file that can be read again is not set aside.";
        quit();
        for (const QFileInfo &copy : keptCopies())
            QFile::remove(copy.filePath());
    }
}
