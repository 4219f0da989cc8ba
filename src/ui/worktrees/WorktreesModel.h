#pragma once

#include "model/ProjectSnapshot.h"
#include "model/WorktreeKindFilter.h"
#include "ui/worktrees/DiskFacts.h"
#include "ui/worktrees/WorktreeRowModel.h"
#include "ui/worktrees/WorktreeSort.h"

/// How the user narrowed and ordered the page.
struct WorktreesChoice {
    WorktreeKindFilter kindFilter = WorktreeKindFilter::all;
    std::optional<QString> projectFilter;
    QString query;
    WorktreeSort sort = WorktreeSort::activity;

    bool hasActiveFilters() const { return kindFilter != WorktreeKindFilter::all || projectFilter || !query.isEmpty(); }

    bool operator==(const WorktreesChoice &) const = default;
};

struct WorktreeGroup {
    ProjectSnapshot project;
    /// The rows that the filters let through, in their order, as positions in the store's rows.
    QList<qsizetype> positions;
    /// Empty unless the whole project has long been idle.
    QString abandonedBadge;
};

/// The Worktrees page, but for what each row says. No usage figure goes into it, so it holds for as long as the store's
/// `verdictVersion` and the verdicts of the checks of the move do.
struct WorktreesModel {
    struct FilterItem {
        WorktreeKindFilter filter = WorktreeKindFilter::all;
        QString label;
        qsizetype count = 0;
    };

    struct EmptyState {
        QString icon;
        QString title;
        QString detail;
        /// Empty when there is nothing to do.
        QString actionTitle;
    };

    QString title;
    QString headerLine;
    bool offersSmartScan = false;
    /// Until the first scan the page shows nothing but its header and this.
    std::optional<QString> loadingMessage;

    QList<FilterItem> filterItems;
    QList<WorktreeGroup> groups;
    std::optional<EmptyState> emptyState;
    QString footerHint;
    DiskFacts disk;
    /// What the checks of the move say now of each worktree that the window itself would clean, by its path.
    QHash<QString, TrashCheck> trashChecks;

    std::optional<TrashCheck> trashCheck(const QString &path) const
    {
        const auto check = trashChecks.constFind(path);
        return check == trashChecks.cend() ? std::nullopt : std::optional(*check);
    }
};

WorktreesModel worktreesModel(const AppState &state, const WorktreesChoice &choice);
