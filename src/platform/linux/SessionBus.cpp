#include "platform/linux/SessionBus.h"

#include "base/Literals.h"
#include "base/Log.h"

#include <QDBusPendingCallWatcher>
#include <QUuid>

namespace {

constexpr int serverDecidesExpiry = -1;

/// A service whose object and interface are named after it.
struct Service {
    QString name;

    QString path() const { return u'/' + QString(name).replace(u'.', u'/'); }

    QDBusMessage request(const QString &method, const QVariantList &arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(name, path(), name, method);
        message.setArguments(arguments);
        return message;
    }
};

Service notificationServer()
{
    return {u"org.freedesktop.Notifications"_s};
}

QDBusConnection openConnection()
{
    const QString name = QUuid::createUuid().toString();
    const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
    return address.isEmpty() ? QDBusConnection::connectToBus(QDBusConnection::SessionBus, name)
                             : QDBusConnection::connectToBus(address, name);
}

bool isError(const QDBusMessage &answer)
{
    return answer.type() != QDBusMessage::ReplyMessage;
}

} // namespace

SessionBus::SessionBus(QObject *parent) : QObject(parent), m_connection(openConnection())
{
    // With the service named, Qt drops a signal from anyone but its owner, so no other program can press our buttons.
    const Service server = notificationServer();
    m_connection.connect(server.name, server.path(), server.name, u"ActionInvoked"_s, this,
                         SLOT(performAction(uint, QString)));
    m_connection.connect(server.name, server.path(), server.name, u"NotificationClosed"_s, this,
                         SLOT(forgetAction(uint)));
}

SessionBus::~SessionBus()
{
    QDBusConnection::disconnectFromBus(m_connection.name());
}

void SessionBus::notify(const Notification &notification)
{
    call(notificationServer().request(u"GetCapabilities"_s), [this, notification](const QDBusMessage &answer) {
        const bool isPlain = !isError(answer) && !answer.arguments().value(0).toStringList().contains(u"body-markup");
        post(notification, isPlain ? notification.body : notification.body.toHtmlEscaped());
    });
}

void SessionBus::showItem(const QString &path, const std::function<void()> &otherwise)
{
    const QStringList items = {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)};
    const Service fileManager{u"org.freedesktop.FileManager1"_s};
    call(fileManager.request(u"ShowItems"_s, {items, QString()}), [otherwise](const QDBusMessage &answer) {
        if (isError(answer))
            otherwise();
    });
}

void SessionBus::performAction(uint notificationID, const QString &actionID)
{
    if (m_actions.contains(notificationID) && m_actions[notificationID].id == actionID)
        m_actions.take(notificationID).perform();
}

void SessionBus::forgetAction(uint notificationID)
{
    m_actions.remove(notificationID);
}

void SessionBus::post(const Notification &notification, const QString &body)
{
    const auto action = notification.action;
    const QStringList buttons = action ? QStringList{action->id, action->label} : QStringList();
    const uint replacesNone = 0;
    const QVariantList arguments = {u"Velk Zeduv"_s, replacesNone,  u"tessarune"_s,     notification.title, body,
                                    buttons,         QVariantMap(), serverDecidesExpiry};
    call(notificationServer().request(u"Notify"_s, arguments), [this, action](const QDBusMessage &answer) {
        if (isError(answer))
            Log::warn(u"a notification could not be posted: "_s + answer.errorMessage());
        else if (action)
            m_actions.insert(answer.arguments().value(0).toUInt(), *action);
    });
}

void SessionBus::call(const QDBusMessage &request, const std::function<void(const QDBusMessage &)> &answered)
{
    // Without a bus there is no pending call whose end could be watched.
    if (!m_connection.isConnected()) {
        answered(QDBusMessage::createError(QDBusError::Disconnected, u"There is no session bus"_s));
        return;
    }
    auto *const watcher = new QDBusPendingCallWatcher(m_connection.asyncCall(request), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, answered] {
        watcher->deleteLater();
        answered(watcher->reply());
    });
}
