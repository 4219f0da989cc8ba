#pragma once

#include "cleanup/CleanupPlan.h"
#include "model/WorktreeKindFilter.h"
#include "store/AppState.h"
#include "ui/worktrees/smartscan/StageModel.h"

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
    /// What the plan and the pick are made from. While it stays the same, a usage tick changes no more than the
    /// figures of what runs.
    struct Basis {
        AppState::PlanKey plan;
        bool isDiskScanning = false;
        QSet<QString> excluded;
        QSet<CleanupCategory> skipped;

        bool operator==(const Basis &) const = default;
    };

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
    /// What no clean can do, with the command that does it.
    QList<CleanupHandStep> byHand;
    QSet<QString> selection;
    QString summary;
    QString cleanTitle;
    std::optional<Basis> basis;
    /// What the picked items free, each byte counted once.
    quint64 pickedBytes = 0;

    static ResultsModel of(const AppState &state);
    /// Takes from `previous` what its basis shows to be unchanged, since working it out again walks every item.
    static ResultsModel of(const AppState &state, const ResultsModel &previous);
};
