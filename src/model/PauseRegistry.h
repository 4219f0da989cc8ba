#pragma once

#include "model/RuntimeScope.h"

#include <QDateTime>
#include <QSet>

#include <optional>

struct PausedContainerIdentity {
    QString projectID;
    std::optional<QString> worktreePath;
    QString id;
    QString name;
    QString composeProject;
    QString workingDirectory;
    /// The owner keys of the scopes that hold this pause.
    QSet<QString> owners;
    QDateTime firstPausedAt;

    bool operator==(const PausedContainerIdentity &) const = default;
};

struct PausedProcessIdentity {
    QString projectID;
    std::optional<QString> worktreePath;
    int pid = 0;
    QString command;
    QString workingDirectory;
    QString startTime;
    /// Empty where the host has none.
    QString startStamp;
    int userID = 0;
    QSet<QString> owners;
    QDateTime firstPausedAt;

    bool operator==(const PausedProcessIdentity &) const = default;
};

/// The receipts for all that we paused. Resuming touches nothing without one.
struct PauseRegistry {
    QList<PausedContainerIdentity> containers;
    QList<PausedProcessIdentity> processes;

    bool isEmpty() const { return containers.isEmpty() && processes.isEmpty(); }
    /// The scopes that hold a pause, whether or not they still exist.
    QList<RuntimeScope> owningScopes() const;

    static std::optional<PauseRegistry> decode(const QByteArray &bytes);
    QByteArray encode() const;

    bool operator==(const PauseRegistry &) const = default;
};
