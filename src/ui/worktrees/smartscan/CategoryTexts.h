#pragma once

#include "cleanup/MassAction.h"

/// The order in which every stage lists the categories.
inline constexpr CleanupCategory listedCategories[]{CleanupCategory::worktrees, CleanupCategory::disk,
                                                    CleanupCategory::servers, CleanupCategory::records};

/// How a category is presented, in the current wording.
struct CategoryTexts {
    QString symbol;
    QString title;
    QString tileLabel;
    QString description;
    /// What has happened to its items once they are cleaned.
    QString outcome;

    static CategoryTexts of(CleanupCategory category);
};
