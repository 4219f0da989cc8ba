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

    qsizetype cacheCount = 0;
    quint64 cacheBytes = 0;
    qsizetype spaceCount = 0;
    quint64 spaceBytes = 0;
    qsizetype artifactCount = 0;
    quint64 artifactBytes = 0;
    qsizetype versionCount = 0;
    quint64 versionBytes = 0;
    qsizetype toolCount = 0;
    quint64 toolBytes = 0;
    /// Those that are held back.
    qsizetype inUseCount = 0;
    qsizetype totalCount = 0;
    /// Less than the sum of the kinds when a selected folder lies inside another selected one of another kind: no byte
    /// counts twice.
    quint64 totalBytes = 0;

    qsizetype count(DiskKind kind) const;
    quint64 bytes(DiskKind kind) const;
    qsizetype trashableCount() const { return totalCount - inUseCount; }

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
    TrashPlan plan() const;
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
    PerDiskKind<DiskTally> m_kinds;
    DiskTally m_total;
};
