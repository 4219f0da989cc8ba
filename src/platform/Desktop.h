#pragma once

#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

/// All texts of a notification are plain text.
struct Notification {
    struct Action {
        QString id;
        QString label;
        /// Called on the main thread when the user chooses the action.
        std::function<void()> perform;
    };

    QString title;
    QString body;
    std::optional<Action> action;
};

/// The user's desktop. It is for the main thread only. Every call returns at once, and a failure is only logged.
class Desktop
{
public:
    virtual ~Desktop() = default;

    virtual void notify(const Notification &notification) = 0;

    /// Opens a web address, a file or a folder with the application that the user has for it.
    virtual void open(const QUrl &url) = 0;
    void openPath(const QString &path) { open(QUrl::fromLocalFile(path)); }
    /// Shows the item in its folder in the file manager.
    virtual void reveal(const QString &path) = 0;
    virtual void copyText(const QString &text);

    /// Opens a terminal window in the folder and runs `command`, a program and its arguments, unless that is empty.
    virtual void openTerminal(const QString &folder, const QStringList &command) = 0;

    /// On every host an application is known by its bundle identifier.
    virtual bool isInstalled(const QString &bundleID) = 0;
    virtual void openApplication(const QString &bundleID, const std::optional<QString> &folder) = 0;

protected:
    /// The address as an argument for a program that opens things.
    static QString argumentFor(const QUrl &url);
};
