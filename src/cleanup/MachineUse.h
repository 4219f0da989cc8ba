#pragma once

#include "platform/Host.h"

#include <QHash>
#include <QSet>

#include <optional>

struct ProcessFootprint;

/// What the user's processes were using at one moment, beyond what a scan lists, in the form that grading looks up.
struct MachineUse {
    /// Bundle identifiers.
    QSet<QString> applications;
    /// For each folder with a path in use at or under it, the name of the first process that uses one.
    QHash<QString, QString> folderUsers;

    static MachineUse of(const QSet<QString> &applications, const ProcessFootprint &footprint);
    /// Nothing when the processes cannot be read. It blocks.
    static std::optional<MachineUse> read(const Host &host);

    bool operator==(const MachineUse &) const = default;
};
