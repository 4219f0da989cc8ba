#include "kit/DesktopSession.h"

#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/Wait.h"

namespace {

constexpr int patienceMilliseconds = 60'000;

/// It names no service folder, so the bus starts nothing that is installed on the machine.
constexpr auto busConfiguration = R"(<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <policy context="default"><allow send_destination="*"/><allow receive_sender="*"/><allow own="*"/></policy>
</busconfig>)";

constexpr auto notificationConfiguration = "[global]\nmarkup = full\n[urgency_normal]\ntimeout = 0\n";

std::optional<QString> outputOf(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(patienceMilliseconds) || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

void waitForSuccess(const QString &program, const QStringList &arguments)
{
    EXPECT_TRUE(waitUntil([&] { return outputOf(program, arguments).has_value(); })) << program << ' ' << arguments[0];
}

QByteArray firstLine(QProcess &process)
{
    while (!process.canReadLine() && process.waitForReadyRead(patienceMilliseconds)) {
    }
    EXPECT_TRUE(process.canReadLine()) << process.program() << ": " << process.readAllStandardError().toStdString();
    return process.readLine().trimmed();
}

} // namespace

DesktopSession::DesktopSession()
{
    const QString folder = Sandbox::root() + u"/session"_s;
    const QString display = u"-displayfd 1 -noreset -nolisten tcp -screen 0 1600x1000x24"_s;
    qputenv("DISPLAY", ':' + firstLine(start(u"Xvfb"_s, display.split(u' '))));

    firstLine(
        start(u"dbus-daemon"_s,
              {u"--nofork"_s, u"--print-address"_s, u"--address="_s + qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"),
               u"--config-file="_s + writeFile(folder + u"/bus.conf"_s, busConfiguration)}));

    start(u"openbox"_s, {u"--sm-disable"_s});
    waitForSuccess(u"xdotool"_s, {u"get_num_desktops"_s});
    start(u"trayer"_s, {u"--edge"_s, u"top"_s});
    m_notificationServer =
        &start(u"dunst"_s, {u"-print"_s, u"-config"_s, writeFile(folder + u"/dunstrc"_s, notificationConfiguration)});
    waitForSuccess(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--class"_s, u"trayer"_s});
    waitForSuccess(u"dunstctl"_s, {u"count"_s});
}

DesktopSession::~DesktopSession()
{
    for (; !m_processes.empty(); m_processes.pop_back()) {
        m_processes.back()->terminate();
        m_processes.back()->waitForFinished();
    }
    qunsetenv("DISPLAY");
}

QString DesktopSession::run(const QString &program, const QStringList &arguments)
{
    const auto output = outputOf(program, arguments);
    EXPECT_TRUE(output) << program << ' ' << arguments.join(u' ');
    return output.value_or(QString());
}

bool DesktopSession::waitForNotification(const QString &text)
{
    return waitUntil([&] {
        m_notificationRecord += m_notificationServer->readAllStandardOutput();
        return m_notificationRecord.contains(text.toUtf8());
    });
}

void DesktopSession::chooseAction()
{
    EXPECT_TRUE(waitUntil([] { return run(u"dunstctl"_s, {u"count"_s, u"displayed"_s}).toInt() > 0; }));
    run(u"dunstctl"_s, {u"action"_s, u"0"_s});
}

QProcess &DesktopSession::start(const QString &program, const QStringList &arguments)
{
    QProcess &process = *m_processes.emplace_back(std::make_unique<QProcess>());
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForStarted(patienceMilliseconds)) << program;
    return process;
}
