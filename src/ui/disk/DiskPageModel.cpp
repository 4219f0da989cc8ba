#include "ui/disk/DiskPageModel.h"

#include "store/AppState.h"

bool DiskPageModel::update(const AppState &state, const DiskFilters &filters)
{
    state.keepMachineUseRecent();
    const DiskScanResult scan = state.diskScan().value_or(DiskScanResult());
    // A view may drop the scan without raising the data version.
    const bool isStale = m_gradedVersion != state.verdictVersion() || !m_catalog.holds(scan);
    if (!isStale && filters == m_listedFilters)
        return false;
    if (isStale) {
        m_catalog.update(scan, state.diskGrader());
        m_selection.follow(m_catalog);
        m_gradedVersion = state.verdictVersion();
    }
    m_listing = diskListing(m_catalog, filters);
    m_listedFilters = filters;
    return true;
}
