#pragma once

#include "ui/disk/DiskCatalog.h"

/// What moving the selection to the Trash would take.
struct TrashPlan {
    struct Line {
        QString icon;
        QString text;
        quint64 bytes = 0;
        QString note;

        bool operator==(const Line &) const = default;
    };

    PerDiskKind<DiskTally> kinds;
    DiskTally total;
    /// Those that are held back.
    qsizetype inUseCount = 0;

    qsizetype trashableCount() const { return total.count() - inUseCount; }

    /// The selection bar's text.
    QString summary() const;
    /// The review sheet's list.
    QList<Line> lines() const;
    QString inUseWarning() const;
    QString trashButtonTitle() const;
};

/// The ticked items, hidden by a filter or not. Ticking one costs the same however many there are.
class DiskSelection
{
public:
    bool isEmpty() const { return m_paths.isEmpty(); }
    bool contains(const DiskEntry &entry) const { return m_paths.contains(entry.path); }
    /// Whether none of these is left to tick.
    bool containsAll(const QList<const DiskEntry *> &entries) const;
    const TrashPlan &plan() const { return m_plan; }
    /// Without those in use.
    QSet<QString> trashablePaths() const { return m_paths - m_inUsePaths; }

    /// An entry that cannot be selected stays out.
    void add(const DiskEntry &entry);
    void remove(const DiskEntry &entry);
    void toggle(const DiskEntry &entry);
    void clear() { *this = {}; }
    /// Call it after each update of the catalog: takes over the new sizes and grades, and drops what is gone.
    void follow(const DiskCatalog &catalog);

private:
    QSet<QString> m_paths;
    QSet<QString> m_inUsePaths;
    TrashPlan m_plan;
};
