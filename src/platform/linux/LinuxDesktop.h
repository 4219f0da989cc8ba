#pragma once

#include "platform/Desktop.h"
#include "platform/Places.h"
#include "platform/Programs.h"

#include <QPointer>

#include <memory>

class SessionBus;

class LinuxDesktop : public Desktop, public std::enable_shared_from_this<LinuxDesktop>
{
public:
    LinuxDesktop(Places places, Programs programs) : m_places(std::move(places)), m_programs(std::move(programs)) {}

    void notify(const Notification &notification) override;
    void open(const QUrl &url) override;
    void reveal(const QString &path) override;
    void openTerminal(const QString &folder, const QStringList &command) override;
    bool isInstalled(const QString &bundleID) override;
    void openApplication(const QString &bundleID, const std::optional<QString> &folder) override;

private:
    /// Connects at the first call, because the query server has a host too and never uses its desktop.
    SessionBus &bus();
    void launch(const std::optional<QStringList> &command, const QString &name) const;

    Places m_places;
    Programs m_programs;
    /// The application object owns it, because a worker may hold the last copy of the host.
    QPointer<SessionBus> m_bus;
};
