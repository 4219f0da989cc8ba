#pragma once

#include "cleanup/SmartScanReport.h"
#include "ui/worktrees/smartscan/StageModel.h"

/// An item that failed moves the bars on, and is never counted as cleaned.
struct CleaningModel {
    QString title;
    /// Says how many were left alone so far.
    QString suffix;
    QString subtitle;
    double progress = 0;
    QList<StageStep> steps;

    static CleaningModel of(const MassCleanupRun &run);
};

struct DoneModel {
    QString title;
    QString subtitle;
    bool offersTrash = false;
    QList<StageTile> tiles;
    /// The first few of `leftAloneCount`.
    QList<SmartScanReport::Skipped> leftAlone;
    qsizetype leftAloneCount = 0;
    QString leftAloneFooter;
    /// The first few of `partlyDoneCount`: what they did stays done, and each says what is left.
    QList<SmartScanReport::Skipped> partlyDone;
    qsizetype partlyDoneCount = 0;

    static DoneModel of(const std::optional<SmartScanReport> &report);
};
