#pragma once

#include "app/palette/PaletteQuery.h"
#include "app/palette/PaletteResult.h"
#include "disk/DiskItems.h"
#include "store/Cached.h"

#include <tuple>

class AppState;

/// Finds the worktrees, projects, disk items and actions for a query, in the store as it is now.
class PaletteSearch
{
public:
    PaletteSearch(AppState &state, PaletteHost host) : m_state(state), m_host(std::move(host)) {}

    /// None of them is empty.
    QList<ResultGroup> groups(const QString &typed) const;

private:
    struct DiskCandidate {
        SearchFields fields;
        PaletteDiskItem item;
    };
    /// Lists that are still shared with the store's compare at once.
    using DiskLists = std::tuple<QList<CacheDirItem>, QList<AgentSpaceItem>, QList<ArtifactItem>>;

    QList<PaletteResult> worktrees(const PaletteQuery &query) const;
    QList<PaletteResult> projects(const PaletteQuery &query) const;
    QList<PaletteResult> diskItems(const PaletteQuery &query) const;
    QList<PaletteResult> actions(const PaletteQuery &query) const;

    AppState &m_state;
    PaletteHost m_host;
    Cached<QList<DiskCandidate>, DiskLists> m_diskCandidates;
};
