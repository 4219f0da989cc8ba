#pragma once

#include "platform/Processes.h"

#include <QDateTime>

#include <variant>

/// One leftover as the user reviewed it, with all that is checked again before it is ended.
struct LeftoverTarget {
    struct Process {
        ProcessIdentity identity;
        /// These two are there for an idle chat, and not for an orphan.
        std::optional<QString> chatSessionFile;
        std::optional<double> reviewedStatusAt;

        bool operator==(const Process &) const = default;
    };
    struct Simulator {
        QString udid;

        bool operator==(const Simulator &) const = default;
    };

    std::variant<Process, Simulator> what;

    /// Its one key: for its phase label, its item in a plan and its line in the removal log.
    QString id() const;

    bool operator==(const LeftoverTarget &) const = default;
};

/// A development process whose parent is gone and that nothing manages.
struct OrphanProcess {
    int pid = 0;
    QString name;
    /// At most six words of the command line.
    QString summary;
    QString commandLine;
    QString workingDirectory;
    QString startTime;
    QString startStamp;
    std::optional<QDateTime> startedAt;
    quint64 memoryBytes = 0;
    double cpuPercent = 0;
    /// Why it runs on its own, in the words of the system that took it in.
    QString whyAlone;

    QString id() const;
    LeftoverTarget target() const;

    bool operator==(const OrphanProcess &) const = default;
};

/// An agent chat that has called itself idle for an hour or more.
struct IdleChat {
    int pid = 0;
    QString title;
    QString workingDirectory;
    QString startTime;
    QString startStamp;
    QDateTime idleSince;
    quint64 chatBytes = 0;
    /// These three are about all of its descendants.
    quint64 childBytes = 0;
    int childCount = 0;
    QString childSummary;
    QString sessionFile;
    /// The session's own stamp, in milliseconds since 1970.
    double statusUpdatedAt = 0;
    QString entrypoint;

    QString id() const;
    LeftoverTarget target() const;
    quint64 totalBytes() const { return chatBytes + childBytes; }

    bool operator==(const IdleChat &) const = default;
};

struct BootedSimulator {
    QString udid;
    QString name;
    /// "iOS 17.0".
    QString runtime;
    std::optional<QDateTime> lastUsedAt;
    quint64 memoryBytes = 0;
    int processCount = 0;
    QStringList apps;
    double cpuPercent = 0;
    /// Why it counts as in use, when it does.
    std::optional<QString> inUse;

    QString id() const { return udid; }
    LeftoverTarget target() const { return {LeftoverTarget::Simulator{udid}}; }

    bool operator==(const BootedSimulator &) const = default;
};

/// What finished work left running.
struct LeftoversReport {
    QDateTime scannedAt;
    /// Largest first.
    QList<OrphanProcess> orphans;
    /// Idle the longest first.
    QList<IdleChat> idleChats;
    /// Largest first.
    QList<BootedSimulator> simulators;
    /// What could not be looked for, each in a sentence: none of it counts as "nothing left running".
    QStringList notes;

    bool isEmpty() const { return orphans.isEmpty() && idleChats.isEmpty() && simulators.isEmpty(); }
    quint64 totalBytes() const;

    bool operator==(const LeftoversReport &) const = default;
};
