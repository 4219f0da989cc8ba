#pragma once

#include "platform/Host.h"
#include "scan/ProcessFootprint.h"

#include <QSet>

#include <optional>

/// What the user's processes were using at one moment, beyond what a scan lists, in the form that grading looks up.
struct MachineUse {
    /// Bundle identifiers.
    QSet<QString> applications;
    /// What each process uses.
    FirstUsers users;

    static MachineUse of(const QSet<QString> &applications, const ProcessFootprint &footprint);
    /// Nothing when the processes cannot be read. It blocks.
    static std::optional<MachineUse> read(const Host &host);

    bool operator==(const MachineUse &) const = default;
};
