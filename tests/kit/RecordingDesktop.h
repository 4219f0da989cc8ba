#pragma once

#include "platform/Desktop.h"

#include <QSet>

/// A desktop that does nothing and remembers what it was asked.
struct RecordingDesktop : Desktop {
    struct Terminal {
        QString folder;
        QStringList command;

        bool operator==(const Terminal &) const = default;
    };

    struct Launch {
        QString bundleID;
        std::optional<QString> folder;

        bool operator==(const Launch &) const = default;
    };

    QSet<QString> installed;

    QList<Notification> notifications;
    QList<QUrl> opened;
    QStringList revealed;
    QString clipboard;
    QList<Terminal> terminals;
    QList<Launch> launches;

    void notify(const Notification &notification) override { notifications << notification; }
    void open(const QUrl &url) override { opened << url; }
    void reveal(const QString &path) override { revealed << path; }
    void copyText(const QString &text) override { clipboard = text; }
    void openTerminal(const QString &folder, const QStringList &command) override
    {
        terminals.append({folder, command});
    }
    bool isInstalled(const QString &bundleID) override { return installed.contains(bundleID); }
    void openApplication(const QString &bundleID, const std::optional<QString> &folder) override
    {
        launches.append({bundleID, folder});
    }
};
