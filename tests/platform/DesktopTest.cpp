#include "platform/Desktop.h"

#include "base/Files.h"
#include "kit/DesktopSession.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/Wait.h"
#include "platform/Host.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDir>
#include <QDirIterator>

using testing::AllOf;
using testing::ElementsAre;
using testing::Not;

namespace {

/// A program that notes its working folder and its arguments.
struct Recorder {
    QString path;

    explicit Recorder(const QString &name)
        : path(script(name, R"(printf '%s\0' "$PWD" "$@" > "$HOME/part" && mv "$HOME/part" "$HOME/call")"))
    {
    }

    void install(const QString &name) const
    {
        QDir().mkpath(Sandbox::home() + u"/.local/bin"_s);
        QFile::link(path, Sandbox::home() + u"/.local/bin/"_s + name);
    }

    /// Waits for the next call: the folder, then the arguments.
    static QStringList takeCall()
    {
        const QString record = Sandbox::home() + u"/call"_s;
        EXPECT_TRUE(waitUntil([&] { return entryExists(record); }));
        QStringList words = QString::fromUtf8(readFile(record).value_or("")).split(QChar(0));
        words.removeLast();
        QFile::remove(record);
        return words;
    }

    static QStringList takeArguments() { return takeCall().mid(1); }
};

QStringList hostileNames()
{
    return {u"it's \"so\" $(touch ~/ran) `touch ~/ran`; touch ~/ran & 100%f é"_s,
            u"back\\'; touch ~/ran\nline \x03\x15 touch ~/ran\t\\"_s};
}

QString madeFolder(QString name)
{
    const QString folder = Sandbox::home() + u'/' + name.replace(u"~/"_s, QString());
    QDir().mkpath(folder);
    return folder;
}

bool somethingRan()
{
    return QDirIterator(Sandbox::root(), {u"ran"_s}, QDir::Files, QDirIterator::Subdirectories).hasNext();
}

struct FileManager : QDBusVirtualObject {
    QStringList shown;

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        shown += message.arguments().value(0).toStringList();
        return connection.send(message.createReply());
    }
};

} // namespace

TEST(LinuxTerminal, GetsFolderAndPromptAsTheyAreAndRunsNothingOfThem)
{
    const Recorder agent(u"agent"_s);
    qputenv("TERMINAL", QFile::encodeName(script(u"gnome-terminal"_s, R"([ "$1" = -- ] && shift && exec "$@")")));
    for (const char *shell : {"/bin/bash", "/bin/sh"}) {
        qputenv("SHELL", shell);
        for (const QString &name : hostileNames()) {
            const QString folder = madeFolder(name);
            linuxHost().desktop->openTerminal(folder, {agent.path, name});
            EXPECT_THAT(Recorder::takeCall(), ElementsAre(folder, name));
        }
    }
    EXPECT_FALSE(somethingRan());
    qunsetenv("TERMINAL");
}

TEST(LinuxTerminal, IsTheSystemsWhenTheUserNamedNoneAndLeavesAShellInTheFolder)
{
    const QString terminal = script(u"terminal"_s, R"([ "$1" = -e ] && shift && exec "$@")");
    QDir().mkpath(Sandbox::home() + u"/.local/bin"_s);
    QFile::link(terminal, Sandbox::home() + u"/.local/bin/x-terminal-emulator"_s);
    qputenv("SHELL", QFile::encodeName(Recorder(u"shell"_s).path));
    const QString folder = madeFolder(u"shop"_s);

    for (const QStringList &command : {QStringList(), QStringList{u"true"_s}}) {
        linuxHost().desktop->openTerminal(folder, command);
        EXPECT_THAT(Recorder::takeCall(), ElementsAre(folder));
    }
    qunsetenv("SHELL");
}

TEST(LinuxApplications, AreFoundByDesktopEntryOrExecutable)
{
    const Recorder editor(u"my editor"_s);
    const auto desktop = linuxHost().desktop;
    const QString folder = madeFolder(hostileNames().first());
    EXPECT_FALSE(desktop->isInstalled(u"org.example.unknown"_s));

    writeFile(Sandbox::home() + u"/.local/share/applications/dev.zed.Zed.desktop"_s,
              "[Desktop Entry]\nName=Zed\nExec=\"" + editor.path.toUtf8()
                  + "\" %i --new=yes @@ %U @@\n\n[Desktop Action other]\nExec=/bin/false\n");
    EXPECT_TRUE(desktop->isInstalled(u"dev.zed.Zed"_s));
    desktop->openApplication(u"dev.zed.Zed"_s, folder);
    EXPECT_THAT(Recorder::takeArguments(), ElementsAre("--new=yes", "@@", folder, "@@"));

    // Hides the desktop entry of an editor that the machine really has.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(Sandbox::root()));
    editor.install(u"cursor"_s);
    desktop->openApplication(u"com.todesktop.230313mzl4w4u92"_s, folder);
    EXPECT_THAT(Recorder::takeArguments(), ElementsAre(folder));
    qunsetenv("XDG_DATA_DIRS");
}

TEST(LinuxReveal, AsksTheFileManagerAndOpensTheParentWhenThereIsNone)
{
    const Programs programs{{{Tool::open, {Recorder(u"xdg-open"_s).path}}}};
    const QString item = Sandbox::home() + u"/a b#c"_s;
    linuxHost(programs).desktop->reveal(item);
    EXPECT_THAT(Recorder::takeArguments(), ElementsAre(Sandbox::home()));

    const DesktopSession session;
    const auto desktop = linuxHost(programs).desktop;
    desktop->reveal(item);
    EXPECT_THAT(Recorder::takeArguments(), ElementsAre(Sandbox::home()));

    FileManager manager;
    auto bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), u"manager"_s);
    bus.registerVirtualObject(u"/org/freedesktop/FileManager1"_s, &manager);
    ASSERT_TRUE(bus.registerService(u"org.freedesktop.FileManager1"_s));
    desktop->reveal(item);
    ASSERT_TRUE(waitUntil([&] { return !manager.shown.isEmpty(); }));
    EXPECT_THAT(manager.shown, ElementsAre(u"file://"_s + Sandbox::home() + u"/a%20b%23c"_s));
    QDBusConnection::disconnectFromBus(bus.name());
}

TEST(LinuxNotifications, ShowMarkupAsTextAndObeyOnlyTheNotificationServer)
{
    DesktopSession session;
    const auto desktop = linuxHost().desktop;
    int stops = 0;
    desktop->notify({.title = u"Still running"_s,
                     .body = u"<b>a&b</b>"_s,
                     .action = Notification::Action{u"stop"_s, u"Stop"_s, [&] { ++stops; }}});
    ASSERT_TRUE(session.waitForNotification(u"&lt;b&gt;a&amp;b&lt;/b&gt;"_s));

    // An impostor presses every button there may be, by broadcast and at every address on the bus.
    auto bus = QDBusConnection::connectToBus(qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), u"impostor"_s);
    const QString server = u"org.freedesktop.Notifications"_s;
    const QStringList receivers = bus.interface()->registeredServiceNames();
    for (const QString &receiver : receivers) {
        for (uint id = 0; id < 5; ++id) {
            const QString path = u"/org/freedesktop/Notifications"_s;
            bus.send((receiver.startsWith(u':')
                          ? QDBusMessage::createTargetedSignal(receiver, path, server, u"ActionInvoked"_s)
                          : QDBusMessage::createSignal(path, server, u"ActionInvoked"_s))
                     << id << u"stop"_s);
        }
    }
    // After this round trip the bus has passed all of that on, so it reaches us before what follows.
    ASSERT_TRUE(bus.interface()->isServiceRegistered(server).value());
    QDBusConnection::disconnectFromBus(bus.name());
    desktop->notify({.title = u"Second"_s});
    ASSERT_TRUE(session.waitForNotification(u"Second"_s));
    EXPECT_EQ(stops, 0);

    DesktopSession::chooseAction();
    EXPECT_TRUE(waitUntil([&] { return stops == 1; }));
}

TEST(MacTerminal, IsTypedALineThatKeepsFolderAndPromptAsTheyAre)
{
    const Recorder recorder(u"recorder"_s);
    const auto desktop = macHost({{{Tool::osascript, {recorder.path}}}}).desktop;
    for (const QString &name : hostileNames()) {
        const QString folder = madeFolder(name);
        desktop->openTerminal(folder, {recorder.path, name});
        const QStringList arguments = Recorder::takeArguments();
        ASSERT_THAT(arguments, ElementsAre("-e", AllOf(Says("\"Terminal\""), Not(Says("touch"))), "--", testing::_));
        EXPECT_TRUE(std::ranges::all_of(arguments.last(), [](QChar letter) { return letter.isPrint(); }));

        EXPECT_TRUE(Shell::outputOf(Shell::run(u"/bin/bash"_s, {u"-c"_s, arguments.last()}, 60s)));
        EXPECT_THAT(Recorder::takeCall(), ElementsAre(folder, name));
    }
    EXPECT_FALSE(somethingRan());

    QDir().mkpath(Sandbox::home() + u"/Applications/iTerm.app"_s);
    desktop->openTerminal(u"/srv/shop"_s, {});
    EXPECT_THAT(Recorder::takeArguments(), ElementsAre("-e", Says("com.googlecode.iterm2"), "--", "cd '/srv/shop'"));
}

TEST(MacDesktop, HandsEveryTextOverAsAnArgument)
{
    const Recorder recorder(u"recorder"_s);
    const auto desktop = macHost({{{Tool::osascript, {recorder.path}}, {Tool::open, {recorder.path}}}}).desktop;
    const QString text = u'/' + hostileNames().last();

    desktop->notify({.title = u"-e"_s, .body = text});
    EXPECT_THAT(Recorder::takeArguments(), ElementsAre("-e", Says("display notification"), "--", "-e", text));
    desktop->reveal(text);
    EXPECT_THAT(Recorder::takeArguments(), ElementsAre("-R", text));
    desktop->openApplication(u"dev.zed.Zed"_s, text);
    EXPECT_THAT(Recorder::takeArguments(), ElementsAre("-b", "dev.zed.Zed", text));
    desktop->open(QUrl(u"http://localhost:3000"_s));
    EXPECT_THAT(Recorder::takeArguments(), ElementsAre("http://localhost:3000"));
}
