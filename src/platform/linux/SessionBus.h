#pragma once

#include "platform/Desktop.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QHash>
#include <QObject>

/// Our requests to the desktop's services on the user's D-Bus. None of them waits for its answer.
class SessionBus : public QObject
{
    Q_OBJECT

public:
    explicit SessionBus(QObject *parent);
    ~SessionBus() override;

    void notify(const Notification &notification);
    /// Asks the file manager to show the item, and calls `otherwise` when none does.
    void showItem(const QString &path, const std::function<void()> &otherwise);

private slots:
    void performAction(uint notificationID, const QString &actionID);
    void forgetAction(uint notificationID);

private:
    void post(const Notification &notification, const QString &body);
    /// `answered` gets the reply or the error.
    void call(const QDBusMessage &request, const std::function<void(const QDBusMessage &)> &answered);

    QDBusConnection m_connection;
    QHash<uint, Notification::Action> m_actions;
};
