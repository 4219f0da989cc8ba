#pragma once

#include <QStringList>

#include <optional>

/// A LaunchAgent as its property list describes it.
struct LaunchAgentJob {
    QString label;
    QString plistPath;
    QString program;
    QStringList logPaths;
    /// It is meant to be started again and again.
    bool isPeriodic = false;

    /// Nothing for a disabled job, or a file that describes none. `home` is put in place of a leading "~".
    static std::optional<LaunchAgentJob> read(const QString &plistPath, const QString &home);
};
