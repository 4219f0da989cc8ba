#pragma once

#include <QString>

#include <optional>

/// The update on offer, as the cards show it.
struct UpdatePrompt {
    enum class Phase { available, downloading, extracting, installing };

    QString version;
    /// One line of plain text.
    QString notes;
    Phase phase = Phase::available;
    /// How far the phase is, from 0 to 1, when that is known.
    std::optional<double> fraction;
    /// It is ready to install, and waits for an action in progress, such as a cleanup, to end.
    bool isWaiting = false;

    /// Release notes in HTML as one line of plain text.
    static QString summary(QString html);

    bool operator==(const UpdatePrompt &) const = default;
};

enum class UpdateChoice { update, later };
