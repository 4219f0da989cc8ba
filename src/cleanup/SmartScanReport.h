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
    /// How many items succeeded. A category without any has no entry.
    QMap<CleanupCategory, int> done;
    /// The items that failed, in the order of the run.
    QList<Skipped> skipped;
    QDateTime finishedAt;

    static SmartScanReport of(const MassCleanupRun &run, const QDateTime &finishedAt);

    bool operator==(const SmartScanReport &) const = default;
};
