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
    /// The folder by which the scan filed it, when that is not its working folder.
    QString filedUnder;

    bool isPaused() const;
    /// Running and not paused.
    bool isActive() const;
    bool isActiveOrPaused() const { return isActive() || isPaused(); }
    const QString &filingPath() const { return filedUnder.isEmpty() ? workingDirectory : filedUnder; }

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
