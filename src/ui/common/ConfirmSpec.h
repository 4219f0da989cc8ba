#pragma once

#include "model/CleanupEvaluation.h"

#include <QUuid>

#include <functional>

/// What a destructive action will do, for the user to read before it does.
struct ConfirmSpec {
    struct File {
        QString path;
        QString state;

        bool operator==(const File &) const = default;
    };

    QUuid id = QUuid::createUuid();
    QString title;
    QString message;
    QList<CleanupCheck> checks;
    QString path;
    QString buttonTitle;
    /// What the action will act on or lose.
    QList<File> files;
    /// Takes the confirmation away first, then starts the work.
    std::function<void()> action;
};

/// Hands a confirmation to the main window. Nothing closes the one that shows.
using PresentConfirm = std::function<void(std::optional<ConfirmSpec>)>;
