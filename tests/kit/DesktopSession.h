#pragma once

#include <QProcess>

#include <memory>
#include <vector>

/// A real desktop for one test: an X server, a session bus, a window manager, a tray and a notification server. While
/// it lives, `DISPLAY` and the bus address lead to it. It ends only the processes that it started.
class DesktopSession
{
public:
    DesktopSession();
    ~DesktopSession();

    /// Runs a tool such as xdotool or dunstctl, expects it to succeed, and gives its trimmed output.
    static QString run(const QString &program, const QStringList &arguments);

    /// Waits for a notification with this text in the server's record of what it was sent.
    [[nodiscard]] bool waitForNotification(const QString &text);
    /// Chooses the one action of the first notification on the screen, as a click on it does.
    static void chooseAction();

private:
    QProcess &start(const QString &program, const QStringList &arguments);

    std::vector<std::unique_ptr<QProcess>> m_processes;
    QProcess *m_notificationServer = nullptr;
    QByteArray m_notificationRecord;
};
