#pragma once

#include "cleanup/MassAction.h"

#include <QMap>

/// The outcome of one Smart Clean.
struct SmartScanReport {
    struct Skipped {
        QString id;
        QString title;
        QString reason;
        /// The reason is that its target is no longer what was reviewed, as opposed to an error or a protection.
        bool changedSinceScan = false;

        bool operator==(const Skipped &) const = default;
    };

    quint64 freedBytes = 0;
    /// How many items did their work, also those whose line in the removal log could not be written. A category
    /// without any has no entry.
    QMap<CleanupCategory, int> done;
    /// The items that failed and changed nothing, in the order of the run.
    QList<Skipped> skipped;
    /// The items that failed after they had done some or all of their work, in the order of the run. The reason says
    /// what was done and what is left.
    QList<Skipped> partlyDone;
    /// The Trashes at the top of other volumes that items went to, each once, as the home Trash is not on their volume.
    QStringList volumeTrashes;
    QDateTime finishedAt;

    static SmartScanReport of(const MassCleanupRun &run, const QDateTime &finishedAt);

    bool operator==(const SmartScanReport &) const = default;
};
