#include "platform/linux/LinuxDesktop.h"

#include "base/Literals.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "platform/linux/LaunchCommands.h"
#include "platform/linux/SessionBus.h"

#include <QCoreApplication>
#include <QProcess>

void LinuxDesktop::notify(const Notification &notification)
{
    bus().notify(notification);
}

void LinuxDesktop::open(const QUrl &url)
{
    const auto opener = m_programs.find(Tool::open);
    launch(opener ? std::optional(QStringList{*opener, argumentFor(url)}) : std::nullopt, u"xdg-open"_s);
}

void LinuxDesktop::reveal(const QString &path)
{
    bus().showItem(path, [self = weak_from_this(), path] {
        if (const auto desktop = self.lock())
            desktop->openPath(parentPath(path));
    });
}

void LinuxDesktop::openTerminal(const QString &folder, const QStringList &command)
{
    launch(terminalCommand(m_places.home, folder, command), u"a terminal"_s);
}

bool LinuxDesktop::isInstalled(const QString &bundleID)
{
    return applicationCommand(m_places.home, bundleID, std::nullopt).has_value();
}

void LinuxDesktop::openApplication(const QString &bundleID, const std::optional<QString> &folder)
{
    launch(applicationCommand(m_places.home, bundleID, folder), bundleID);
}

SessionBus &LinuxDesktop::bus()
{
    if (!m_bus)
        m_bus = new SessionBus(QCoreApplication::instance());
    return *m_bus;
}

void LinuxDesktop::launch(const std::optional<QStringList> &command, const QString &name) const
{
    if (!command) {
        Log::warn(name + u" is not installed"_s);
        return;
    }
    QProcess process;
    process.setProgram(command->first());
    process.setArguments(command->sliced(1));
    // Started in our own working folder, it would count as using that folder.
    process.setWorkingDirectory(m_places.home);
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    if (!process.startDetached())
        Log::warn(u"%1 could not be started: %2"_s.arg(command->first(), process.errorString()));
}
