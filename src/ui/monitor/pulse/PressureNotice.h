#pragma once

#include <QString>

#include <optional>

struct SystemPressure;

/// What the pressure warning says.
struct PressureNotice {
    QString headline;
    /// The busiest applications.
    QString detail;
    bool isAgentDriven = false;
};

/// Nothing unless the machine is busy, and with something other than the user's projects.
std::optional<PressureNotice> pressureNotice(const std::optional<SystemPressure> &pressure, double ownedCPU);
