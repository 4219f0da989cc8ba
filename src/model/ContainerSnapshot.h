#pragma once

#include <QStringList>

struct ContainerSnapshot {
    /// The full id.
    QString id;
    QString name;
    /// Docker's ports column.
    QString ports;
    /// These three are its Compose labels, empty outside Compose.
    QString composeProject;
    QString composeService;
    QString workingDirectory;

    QString state;
    QString status;
    bool isPausedObserved = false;
    double cpuPercent = 0;
    quint64 residentMemoryBytes = 0;

    QStringList mountSources;
    /// The host folder that its own working folder shows through one of its mounts, or empty.
    QString mappedWorkingDirectory;
    /// The folder by which the scan filed it, when that is not its working folder.
    QString filedUnder;
    /// The checkout that its working folder lies in, which tells which of the checkouts below a mount it uses. The
    /// scan sets it as it files the container.
    QString worksIn;

    bool isPaused() const;
    /// Running and not paused.
    bool isActive() const;
    bool isActiveOrPaused() const { return isActive() || isPaused(); }
    const QString &filingPath() const { return filedUnder.isEmpty() ? workingDirectory : filedUnder; }
    /// Whether a folder above `folder` is mounted whole, so that the container can reach it, and its working folder
    /// does not show that it uses another checkout below that mount. A mount of "/" counts for no folder here: a
    /// container that sees the whole system is judged by its other mounts.
    bool reachesFromAbove(const QString &folder) const;

    bool operator==(const ContainerSnapshot &) const = default;
};

/// The containers of one Compose project in one working folder.
struct ComposeStackSnapshot {
    QString id;
    QString projectName;
    QString workingDirectory;
    QList<ContainerSnapshot> containers;

    bool isRunning() const;
    QString displayName() const;

    bool operator==(const ComposeStackSnapshot &) const = default;
};

/// Running stacks first, then paused ones, then the rest, each by name. A container outside Compose is in none.
QList<ComposeStackSnapshot> composeStacksOf(const QList<ContainerSnapshot> &containers);
