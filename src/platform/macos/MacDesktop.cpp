#include "platform/macos/MacDesktop.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Log.h"
#include "platform/KnownApplications.h"

#include <QFileInfo>

#include <thread>

namespace {

constexpr auto timeLimit = 15s;

constexpr QStringView notificationScript = u"display notification (item 2 of argv) with title (item 1 of argv)";

constexpr QStringView terminalScript = uR"(tell application "Terminal"
activate
do script (item 1 of argv)
end tell)";

constexpr QStringView iTermScript = uR"(tell application id "com.googlecode.iterm2"
activate
set newWindow to (create window with default profile)
tell current session of newWindow to write text (item 1 of argv)
end tell)";

/// The word as it must be typed into a shell. Quotes alone do not do for all: the line editor acts on a control
/// character inside them, and some shells on a backslash.
QString typed(QString word)
{
    const auto needsEscape = [](QChar letter) { return letter == u'\\' || letter.category() == QChar::Other_Control; };
    if (std::ranges::none_of(word, needsEscape))
        return u'\'' + word.replace(u'\'', uR"('\'')"_s) + u'\'';
    return u"$'"_s + QString::fromLatin1(word.toUtf8().toPercentEncoding(" /").replace('%', "\\x")) + u'\'';
}

} // namespace

void MacDesktop::notify(const Notification &notification)
{
    startScript(notificationScript, {notification.title, notification.body});
}

void MacDesktop::open(const QUrl &url)
{
    start(Tool::open, {argumentFor(url)});
}

void MacDesktop::reveal(const QString &path)
{
    start(Tool::open, {u"-R"_s, path});
}

void MacDesktop::openTerminal(const QString &folder, const QStringList &command)
{
    QString line = u"cd "_s + typed(folder);
    // The program's name is our own, and quoted it would miss the user's alias for it.
    if (!command.isEmpty())
        line += u" && "_s + (command.first(1) + mapped(command.sliced(1), typed)).join(u' ');
    startScript(isInstalled(u"com.googlecode.iterm2"_s) ? iTermScript : terminalScript, {line});
}

bool MacDesktop::isInstalled(const QString &bundleID)
{
    const KnownApplication *application = knownApplication(bundleID);
    if (!application)
        return false;
    const QString bundle = u"/Applications/"_s + application->bundleName;
    return QFileInfo::exists(bundle) || QFileInfo::exists(m_places.home + bundle);
}

void MacDesktop::openApplication(const QString &bundleID, const std::optional<QString> &folder)
{
    QStringList arguments = {u"-b"_s, bundleID};
    if (folder)
        arguments << *folder;
    start(Tool::open, arguments);
}

void MacDesktop::start(Tool tool, const QStringList &arguments) const
{
    std::thread([programs = m_programs, tool, arguments] {
        const ShellOutcome outcome = programs.run(tool, arguments, timeLimit);
        if (!outcome)
            Log::warn(outcome.error().message);
        else if (outcome->exitCode != 0)
            Log::warn(u"the desktop refused a request: "_s + QString::fromUtf8(outcome->standardError).trimmed());
    }).detach();
}

void MacDesktop::startScript(QStringView body, const QStringList &arguments) const
{
    start(Tool::osascript, QStringList{u"-e"_s, u"on run argv\n%1\nend run"_s.arg(body), u"--"_s} + arguments);
}
