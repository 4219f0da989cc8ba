#include "ui/disk/DiskListing.h"

#include "base/Literals.h"
#include "base/Text.h"

#include <algorithm>

namespace {

DiskStatusFilter statusOf(DiskVerdict::Grade grade)
{
    switch (grade) {
    case DiskVerdict::Grade::safe:
        return DiskStatusFilter::safe;
    case DiskVerdict::Grade::inUse:
        return DiskStatusFilter::inUse;
    case DiskVerdict::Grade::review:
        break;
    }
    return DiskStatusFilter::review;
}

bool isInScope(const DiskCatalog &catalog, const DiskEntry &entry, const DiskFilters &filters, const QString &query)
{
    if (filters.project && catalog.projectName(entry) != filters.project)
        return false;
    if (filters.categoryFilter && entry.kind == DiskKind::artifact && catalog.category(entry) != filters.categoryFilter)
        return false;
    return query.isEmpty() || catalog.searchText(entry).contains(query);
}

void addVisible(DiskListing &listing, const DiskEntry &entry)
{
    listing.sections[entry.kind] << &entry;
    ++listing.visibleCount;
    listing.maxBytes = std::max(listing.maxBytes, entry.bytes);
    if (entry.selectable)
        listing.movable.add(entry);
    if (entry.grade == DiskVerdict::Grade::safe)
        listing.safeSelection.entries << &entry;
}

QString scopePhrase(const DiskFilters &filters)
{
    if (filters.categoryFilter && (filters.kind == DiskFilter::all || filters.kind == DiskFilter::artifacts))
        return dotted({kindMeta()[DiskKind::artifact].scope, artifactCategoryName(*filters.categoryFilter) + u's'});
    if (filters.kind == DiskFilter::all)
        return u"across caches, agent workspaces, artifacts, older versions and AI tool storage"_s;
    return std::ranges::find(kindMeta(), filters.kind, &KindMeta::filter)->scope;
}

} // namespace

bool DiskFilters::shows(DiskKind section) const
{
    if (categoryFilter)
        return section == DiskKind::artifact;
    return kind == DiskFilter::all || kind == kindMeta()[section].filter;
}

void DiskFilters::toggleKind(DiskKind clicked)
{
    const DiskFilter only = kindMeta()[clicked].filter;
    kind = kind == only ? DiskFilter::all : only;
    if (clicked != DiskKind::artifact)
        categoryFilter.reset();
}

DiskListing diskListing(const DiskCatalog &catalog, const DiskFilters &filters)
{
    const QString query = filters.searchText.trimmed().toLower();
    DiskListing listing;
    for (const DiskEntry &entry : catalog.entries()) {
        if (!isInScope(catalog, entry, filters, query))
            continue;
        const DiskStatusFilter status = statusOf(entry.grade);
        ++listing.statusCounts[DiskStatusFilter::all];
        ++listing.statusCounts[status];
        if (filters.status != DiskStatusFilter::all && filters.status != status)
            continue;
        listing.totals[entry.kind].add(entry);
        if (filters.shows(entry.kind))
            addVisible(listing, entry);
    }
    DiskTally safe;
    for (const DiskEntry *entry : std::as_const(listing.safeSelection.entries))
        safe.add(*entry);
    listing.safeSelection.bytes = safe.bytes();
    return listing;
}

QString headerLine(qsizetype count, const DiskFilters &filters)
{
    const QString project = filters.project ? u" in "_s + *filters.project : QString();
    // The promise keeps a line of its own, so that it never stands alone under a line that wrapped.
    return counted(count, u"item"_s) + u' ' + scopePhrase(filters) + project
        + u".\nNothing is deleted. Everything goes to the Trash."_s;
}
