#pragma once

#include "platform/Host.h"

/// What Docker says about one container right now.
struct InspectedContainer {
    QString id;
    QString name;
    QString composeProject;
    /// Normalized, as a scan has it.
    QString workingDirectory;
    bool isRunning = false;
    bool isPaused = false;

    /// Whether it is the container of this snapshot or receipt.
    template<typename Known>
    bool is(const Known &known) const
    {
        return id == known.id && name == known.name && composeProject == known.composeProject
            && workingDirectory == known.workingDirectory;
    }
};

std::optional<InspectedContainer> inspectContainer(const Host &host, const QString &id);
std::optional<InspectedContainer> parseInspectedContainer(const QByteArray &output);

/// True only when Docker answers, and its list of all containers proves that this one is gone.
bool containerIsMissing(const Host &host, const QString &id);
bool containerListingConfirmsAbsence(const QString &id, const QByteArray &listing);

/// Both say whether Docker did it.
bool pauseContainer(const Host &host, const QString &id);
bool unpauseContainer(const Host &host, const QString &id);
