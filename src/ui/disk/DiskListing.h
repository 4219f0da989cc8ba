#pragma once

#include "ui/disk/DiskCatalog.h"

enum class DiskStatusFilter { all, safe, inUse, review };

/// All that narrows the Disk page.
struct DiskFilters {
    std::optional<QString> project;
    QString searchText;
    DiskFilter kind = DiskFilter::all;
    DiskStatusFilter status = DiskStatusFilter::all;
    std::optional<ArtifactCategory> categoryFilter;

    /// Whether the kind's section is shown.
    bool shows(DiskKind section) const;
    /// What a click on the kind in the legend does.
    void toggleKind(DiskKind clicked);
    /// Whether the page is about the whole disk, so that the report on it belongs there.
    bool coverWholeDisk() const { return kind == DiskFilter::all && !project && searchText.isEmpty(); }

    bool operator==(const DiskFilters &) const = default;
};

/// What the filters leave of a catalog. Its pointers last until the catalog is updated.
struct DiskListing {
    using Entries = QList<const DiskEntry *>;

    /// The visible items graded safe, which the header's "Select safe" ticks.
    struct SafeSelection {
        Entries entries;
        quint64 bytes = 0;
    };

    /// Before the status and kind filters.
    QHash<DiskStatusFilter, qsizetype> statusCounts;
    /// Before the kind filter.
    PerDiskKind<DiskTally> totals;
    /// Empty for a kind that is not shown.
    PerDiskKind<Entries> sections;

    qsizetype visibleCount = 0;
    /// What of the visible items can go to the Trash.
    DiskTally movable;
    SafeSelection safeSelection;
    /// The size whose bar spans a whole row.
    quint64 maxBytes = 1;
};

DiskListing diskListing(const DiskCatalog &catalog, const DiskFilters &filters);

/// The page's subtitle: how many items show and where they lie, then that nothing is deleted.
QString headerLine(qsizetype count, const DiskFilters &filters);
