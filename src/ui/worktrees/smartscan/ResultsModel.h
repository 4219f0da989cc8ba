#pragma once

#include "cleanup/CleanupPlan.h"
#include "model/WorktreeKindFilter.h"
#include "ui/worktrees/smartscan/StageModel.h"

class AppState;

/// What the plan holds in one category, and how much of that is picked.
struct CategoryReview {
    CleanupCategory category = CleanupCategory::worktrees;
    QList<CleanupPlanItem> items;
    /// The ids of the items that will be cleaned.
    QSet<QString> picked;
    /// What the picked items free.
    quint64 bytes = 0;
    quint64 memoryBytes = 0;
    bool isSkipped = false;
    /// Nothing was found so far, and the disk scan that feeds it still runs.
    bool isMeasuring = false;

    Qt::CheckState checkState() const;
    QString note() const;
    QString value() const;
    StageTile tile() const;
};

struct ResultsModel {
    /// What only the user can decide about.
    struct NeedsYou {
        qsizetype count = 0;
        QString title;
        QString detail;
        /// Where the Worktrees page lists them.
        WorktreeKindFilter filter = WorktreeKindFilter::decision;
    };

    QString title;
    QString subtitle;
    /// Nothing was found, by a scan that could see everything.
    bool isAllClear = false;
    bool showsDegradedBanner = false;
    QList<CategoryReview> categories;
    NeedsYou needsYou;
    QSet<QString> selection;
    QString summary;
    QString cleanTitle;

    static ResultsModel of(const AppState &state);
};
