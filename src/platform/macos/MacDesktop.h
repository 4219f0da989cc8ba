#pragma once

#include "platform/Desktop.h"
#include "platform/Places.h"
#include "platform/Programs.h"

/// Drives `open` and `osascript`. Every script is a fixed text, and whatever it works on is an argument.
class MacDesktop : public Desktop
{
public:
    MacDesktop(Places places, Programs programs) : m_places(std::move(places)), m_programs(std::move(programs)) {}

    /// A notification that a script posts cannot have a button, so the action is left out.
    void notify(const Notification &notification) override;
    void open(const QUrl &url) override;
    void reveal(const QString &path) override;
    void openTerminal(const QString &folder, const QStringList &command) override;
    bool isInstalled(const QString &bundleID) override;
    void openApplication(const QString &bundleID, const std::optional<QString> &folder) override;

private:
    void start(Tool tool, const QStringList &arguments) const;
    void startScript(QStringView body, const QStringList &arguments) const;

    Places m_places;
    Programs m_programs;
};
