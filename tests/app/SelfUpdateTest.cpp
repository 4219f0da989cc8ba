#include "app/AppFixture.h"
#include "app/menubar/MenuBarContentView.h"
#include "base/Files.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "kit/DesktopSession.h"
#include "kit/MadeUp.h"
#include "kit/TestFiles.h"
#include "kit/Wait.h"
#include "kit/Workspace.h"
#include "kit/update/ReleaseSite.h"
#include "ui/settings/SettingsView.h"
#include "update/StagedUpdate.h"
#include "update/Updater.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>

using testing::ContainsRegex;
using testing::ElementsAre;

namespace {

QString copyOfApplication(const QString &folder, const QByteArray &version)
{
    const QString path = folder + u"/tessarune"_s;
    QFile copy(path);
    EXPECT_TRUE(QDir().mkpath(folder) && QFile::copy(QString::fromUtf8(UPDATABLE_APP), path)
                && copy.open(QIODevice::Append));
    copy.write('\n' + version);
    return path;
}

/// A copy of the application that runs on the test's desktop.
class RunningCopy : public QProcess
{
public:
    /// The version `failingVersion` ends while its main window is being built.
    explicit RunningCopy(const UpdateSource &source, const QString &failingVersion = {})
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
        environment.insert(u"TEST_FEED"_s, source.feedAddress.toString());
        environment.insert(u"TEST_KEY"_s, QString::fromLatin1(source.publicKey.toBase64()));
        environment.insert(u"TEST_SCREEN"_s, m_screen);
        environment.insert(u"TEST_FAILS_AS"_s, failingVersion);
        setProcessEnvironment(environment);
        setProcessChannelMode(ForwardedErrorChannel);
        // What an earlier copy showed is not this one's.
        QFile::remove(m_screen);
        start(source.executable, QStringList());
    }

    /// The screen coordinates of the label or button with this text. Empty while there is none.
    QStringList placeOf(const QString &text) const
    {
        const QRegularExpression line(uR"((?m)^(\d+) (\d+) %1$)"_s.arg(QRegularExpression::escape(text)));
        return line.match(QString::fromUtf8(readFile(m_screen).value_or(""))).capturedTexts().mid(1);
    }

    [[nodiscard]] bool comesToShow(const QString &text) const
    {
        return waitUntil([&] { return !placeOf(text).isEmpty(); }, 180s);
    }

    /// The window manager may still be moving the window, so this clicks until the button has gone.
    [[nodiscard]] bool clickAway(const QString &title) const
    {
        return waitUntil([&] {
            const QStringList place = placeOf(title);
            if (!place.isEmpty())
                DesktopSession::run(u"xdotool"_s, {u"mousemove"_s, place[0], place[1], u"click"_s, u"1"_s});
            return place.isEmpty();
        });
    }

private:
    QString m_screen = Sandbox::root() + u"/screen.txt"_s;
};

class UpdateOffer : public AppFixture
{
protected:
    UpdateOffer()
    {
        // The update gives the new copy the old one's permissions, and starts it before it takes its place.
        QFile::setPermissions(executable, QFile::permissions(executable) | QFile::ExeOwner);
        site.publish(release, u"2.0"_s, u"<p>Scans &lt;b&gt; faster.</p>"_s);
        options.updateSource = site.source(executable, u"1.0"_s);
        show({.projects = {MadeUp::project(u"shop"_s)}});
        launch();
        showWindow(panel.emplace(state(), AppCommands()), {380, 560});
        EXPECT_TRUE(comesToShow(sidebar(), u"Velk Zeduv 2.0 is ready"_s));
    }

    [[nodiscard]] static bool comesToShow(QWidget *root, const QString &text)
    {
        return waitUntil([&] { return findWidget(root, text) != nullptr; });
    }

    ReleaseSite site;
    const QString release = releaseIntroducedAs(Sandbox::root() + u"/release"_s, "2.0");
    const QString executable = writeFile(Sandbox::root() + u"/bin/tessarune"_s, "old");
    std::optional<MenuBarContentView> panel;
};

} // namespace

TEST(SelfUpdate, AClickOnUpdateBringsTheApplicationBackAsTheNewVersion)
{
    const DesktopSession desktop;
    Workspace().repository(u"shop"_s);
    ReleaseSite site;
    site.publish(copyOfApplication(Sandbox::root() + u"/release"_s, "2.0"), u"2.0"_s);
    const QString folder = Sandbox::home() + u"/Applications"_s;
    RunningCopy application(site.source(copyOfApplication(folder, "1.0"), u"1.0"_s));
    ASSERT_TRUE(application.comesToShow(u"shop"_s) && application.comesToShow(u"Velk Zeduv 2.0 is ready"_s));
    ASSERT_TRUE(application.comesToShow(u"Velk Zeduv 1.0"_s));

    ASSERT_TRUE(application.clickAway(u"Update"_s));

    EXPECT_TRUE(application.comesToShow(u"Velk Zeduv restarts to finish the update to 2.0"_s));
    ASSERT_TRUE(application.comesToShow(u"Velk Zeduv 2.0"_s));
    EXPECT_TRUE(application.comesToShow(u"Velk Zeduv was updated"_s)
                && application.comesToShow(u"Velk Zeduv was updated from 1.0 to 2.0."_s));
    EXPECT_THAT(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre(u"tessarune"_s));
    const QByteArray log = readFile(Log::fileURL(linuxHost().places.logs)).value_or("");
    EXPECT_THAT(log.toStdString(),
                ContainsRegex("UI launched.*installed 2\\.0.*session ended cleanly.*session started.*UI launched"));
    EXPECT_FALSE(log.contains("did not exit cleanly"));

    application.terminate();
    ASSERT_TRUE(waitUntil([&] { return application.state() == QProcess::NotRunning; }));
    EXPECT_TRUE(application.exitStatus() == QProcess::NormalExit && application.exitCode() == 0);
}

TEST(SelfUpdate, ANewVersionThatEndsWhileItsWindowIsBuiltLeavesTheOldOneToComeBack)
{
    const DesktopSession desktop;
    Workspace().repository(u"shop"_s);
    ReleaseSite site;
    site.publish(copyOfApplication(Sandbox::root() + u"/release"_s, "2.0"), u"2.0"_s);
    const QString folder = Sandbox::home() + u"/Applications"_s;
    const UpdateSource source = site.source(copyOfApplication(folder, "1.0"), u"1.0"_s);
    const auto contents = [](const QString &path) { return readFile(path, qint64(1) << 32); };
    const auto oldCopy = contents(source.executable);
    ASSERT_TRUE(oldCopy);
    const auto names = [&] { return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); };
    {
        RunningCopy application(source, u"2.0"_s);
        ASSERT_TRUE(application.comesToShow(u"Velk Zeduv 2.0 is ready"_s));
        ASSERT_TRUE(application.clickAway(u"Update"_s));
        // The site answers only while the event loop runs.
        ASSERT_TRUE(waitUntil([&] { return application.state() == QProcess::NotRunning; }, 180s));
        EXPECT_EQ(application.exitCode(), EXIT_FAILURE);
    }
    EXPECT_EQ(contents(previousCopyOf(source.executable)), oldCopy);
    EXPECT_NE(contents(source.executable), oldCopy);

    RunningCopy again(source, u"2.0"_s);

    ASSERT_TRUE(again.comesToShow(u"The update was put back"_s));
    EXPECT_TRUE(again.comesToShow(u"Velk Zeduv 2.0 could not start: it ended before its window showed, so the version "
                                  u"before it, 1.0, runs again."_s));
    ASSERT_TRUE(again.comesToShow(u"Velk Zeduv 1.0"_s));
    // The check at start finds the version that could not start, and the message outlasts a brief one's time.
    const QString log = Log::fileURL(linuxHost().places.logs);
    ASSERT_TRUE(waitUntil([&] { return readFile(log).value_or("").contains("2.0 is not offered"); }, 180s));
    const auto briefTime = 7s;
    EXPECT_FALSE(waitUntil([&] { return again.placeOf(u"The update was put back"_s).isEmpty(); }, briefTime + 3s));
    EXPECT_EQ(contents(source.executable), oldCopy);
    EXPECT_THAT(names(), ElementsAre(u"tessarune"_s));
    EXPECT_THAT(readFile(Log::fileURL(linuxHost().places.logs)).value_or("").toStdString(),
                ContainsRegex("installed 2\\.0.*session started.*session started.*the updated copy ended before its "
                              "window showed, so the one it replaced was put back.*session started.*UI launched"));
    again.terminate();
    ASSERT_TRUE(waitUntil([&] { return again.state() == QProcess::NotRunning; }));
}

TEST_F(UpdateOffer, LaterLeavesALineInTheSidebarThatBringsItBack)
{
    SettingsView settings(state());
    showWindow(settings);
    EXPECT_TRUE(findWidget(&*panel, u"Scans <b> faster."_s));
    EXPECT_TRUE(findWidget(&settings, u"Version 2.0 is ready to install."_s));
    EXPECT_FALSE(findButton(&settings, u"Check Now"_s)->isEnabled());
    EXPECT_FALSE(showsText(sidebar(), u"Update to"_s));

    click(&*panel, u"Later"_s);
    EXPECT_FALSE(showsText(&*panel, u"2.0"_s) || showsText(sidebar(), u"is ready"_s));
    EXPECT_TRUE(findButton(&settings, u"Check Now"_s)->isEnabled());
    EXPECT_EQ(toolTipOf(findButton(sidebar(), u"Update to 2.0"_s)), u"Velk Zeduv 2.0 is ready. Install it now."_s);

    click(sidebar(), u"Update to 2.0"_s);
    EXPECT_TRUE(comesToShow(sidebar(), u"Update"_s) && comesToShow(&*panel, u"Update"_s));
    EXPECT_EQ(readFile(executable), "old");
}

TEST_F(UpdateOffer, AFailedDownloadIsOfferedAgainAndSettingsSaysWhy)
{
    SettingsView settings(state());
    showWindow(settings);
    site.close();

    click(sidebar(), u"Update"_s);

    EXPECT_TRUE(comesToShow(sidebar(), u"Update to 2.0"_s));
    EXPECT_TRUE(showsText(&settings, u"Couldn't reach example.com/download."_s));
    EXPECT_EQ(readFile(executable), "old");
}

TEST_F(UpdateOffer, TheCardSaysThatTheInstallWaitsUntilTheCleanupHasEnded)
{
    {
        const MutationGuard cleanup = state().holdMutation(u"Cleaning"_s);
        click(sidebar(), u"Update"_s);
        EXPECT_FALSE(findButton(sidebar(), u"Later"_s));
        EXPECT_TRUE(
            comesToShow(&*panel, u"Waiting for the cleanup to finish. Velk Zeduv will then install it and reopen."_s));
        EXPECT_EQ(readFile(executable), "old");
    }
    EXPECT_TRUE(waitUntil([&] { return readFile(executable) == readFile(release); }));
}

TEST_F(UpdateOffer, ANewVersionThatCannotStartLeavesTheOldOneAndSettingsSaysWhy)
{
    site.publish(scriptedRelease(release, "exit 1"), u"2.0"_s);
    state().updater().checkNow();
    ASSERT_TRUE(waitUntil([&] { return state().updater().outcome().kind != Updater::Outcome::Kind::checking; }));
    SettingsView settings(state());
    showWindow(settings);

    click(sidebar(), u"Update"_s);

    EXPECT_TRUE(comesToShow(sidebar(), u"Update to 2.0"_s));
    EXPECT_TRUE(showsText(&settings,
                          u"The new version stopped before it answered (exit status 1), so it was not installed."_s));
    EXPECT_EQ(readFile(executable), "old");
    EXPECT_THAT(QDir(parentPath(executable)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                ElementsAre(u"tessarune"_s));
}
