#pragma once

#include "disk/DiskScanResult.h"
#include "ui/disk/DiskPageItem.h"

/// What filters and totals need of an item. There are thousands of these, so they hold no texts.
struct DiskEntry {
    QString path;
    DiskKind kind = DiskKind::cache;
    /// In the scan's list of its kind.
    qsizetype index = 0;
    quint64 bytes = 0;
    DiskVerdict::Grade grade = DiskVerdict::Grade::review;
    bool selectable = true;
    /// It lies inside another item, or holds one.
    bool overlaps = false;
};

/// The number and size of some entries, kept up to date as they come and go. No byte counts twice.
class DiskTally
{
public:
    void add(const DiskEntry &entry);
    void remove(const DiskEntry &entry);

    qsizetype count() const { return m_count; }
    quint64 bytes() const { return m_separateBytes + bytesCountedOnce(m_overlapping); }

private:
    qsizetype m_count = 0;
    quint64 m_separateBytes = 0;
    QHash<QString, quint64> m_overlapping;
};

/// The items of one disk scan with their grades, in the order of the page.
class DiskCatalog
{
public:
    /// Takes over the scan and grades it. A scan that it holds already is only graded anew.
    void update(const DiskScanResult &scan, DiskGrader grader);
    bool holds(const DiskScanResult &scan) const;

    const QList<DiskEntry> &entries() const { return m_entries; }
    /// Null for a path that the scan lacks.
    const DiskEntry *entryAt(const QString &path) const;

    DiskPageItem item(const DiskEntry &entry) const;
    /// Nothing for tool storage, and for an agent's space of no known project.
    std::optional<QString> projectName(const DiskEntry &entry) const;
    /// Only an artifact has one.
    std::optional<ArtifactCategory> category(const DiskEntry &entry) const;
    /// All that a search looks at, in lower case.
    QString searchText(const DiskEntry &entry) const;

private:
    /// Calls `use` with the scan's own item.
    template<typename Use>
    auto visit(const DiskEntry &entry, Use use) const;
    template<typename Item>
    void addEntries(DiskKind kind, const QList<Item> &items);
    void markOverlaps();

    DiskScanResult m_scan;
    std::optional<DiskGrader> m_grader;
    QList<DiskEntry> m_entries;
    QHash<QString, qsizetype> m_positions;
};
