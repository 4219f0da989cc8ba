#pragma once

#include "ui/disk/DiskListing.h"
#include "ui/disk/DiskSelection.h"

class AppState;

/// The store's disk scan as the page shows it. It works things out again only when what they rest on has changed.
class DiskPageModel
{
public:
    DiskPageModel() = default;
    Q_DISABLE_COPY_MOVE(DiskPageModel)

    /// Follows the store and the filters. True when there is a new listing.
    bool update(const AppState &state, const DiskFilters &filters);

    const DiskCatalog &catalog() const { return m_catalog; }
    const DiskListing &listing() const { return m_listing; }
    DiskSelection &selection() { return m_selection; }
    const DiskSelection &selection() const { return m_selection; }

private:
    DiskCatalog m_catalog;
    DiskListing m_listing;
    DiskSelection m_selection;
    std::optional<quint64> m_gradedVersion;
    DiskFilters m_listedFilters;
};
