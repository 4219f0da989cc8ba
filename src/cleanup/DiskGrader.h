#pragma once

#include "cleanup/MachineUse.h"
#include "disk/DiskItems.h"
#include "model/WorkspaceRow.h"

struct DiskVerdict {
    enum class Grade { safe, review, inUse };

    Grade grade = Grade::review;
    /// The sentence that the user reads beside the item.
    QString reason;

    static DiskVerdict safe(const QString &reason) { return {Grade::safe, reason}; }
    static DiskVerdict review(const QString &reason) { return {Grade::review, reason}; }
    static DiskVerdict inUse(const QString &reason) { return {Grade::inUse, reason}; }

    bool isSafe() const { return grade == Grade::safe; }
    bool isInUse() const { return grade == Grade::inUse; }

    bool operator==(const DiskVerdict &) const = default;
};

/// Grades the items of a disk scan as of one moment. Make one for a listing; each verdict is then a few lookups, and
/// nothing here asks the file system.
class DiskGrader
{
public:
    /// `rows` are those of the snapshot. Without `use`, or with an issue that blocks cleanup, nothing is safe.
    DiskGrader(const SnapshotScanResult &snapshot, QList<WorkspaceRow> rows, const std::optional<MachineUse> &use,
               QDateTime now);

    const QDateTime &now() const { return m_now; }

    DiskVerdict verdict(const CacheDirItem &item) const;
    DiskVerdict verdict(const AgentSpaceItem &item) const;
    DiskVerdict verdict(const ArtifactItem &item) const;
    DiskVerdict verdict(const OlderVersionItem &item) const;
    DiskVerdict verdict(const ToolCacheItem &item) const;

    /// The row of the folder that an agent's space belongs to, or null. It lives as long as the grader.
    const WorkspaceRow *rowOf(const AgentSpaceItem &item) const;

private:
    const WorkspaceRow *rowAt(qsizetype position) const { return position < 0 ? nullptr : &m_rows[position]; }
    std::optional<DiskVerdict> useOf(const QString &rootPath) const;
    DiskVerdict dependencyVerdict(const CacheDirItem &item, std::optional<qint64> gitIdleMinutes) const;
    DiskVerdict buildOutputVerdict(std::optional<qint64> gitIdleMinutes) const;
    DiskVerdict unused(const QString &reason) const;
    qint64 minutesSince(const QDateTime &date) const { return date.secsTo(m_now) / 60; }

    QList<WorkspaceRow> m_rows;
    /// Positions in `m_rows`.
    QHash<QString, qsizetype> m_rowsByPath;
    QHash<QString, qsizetype> m_rowsBySlug;
    QSet<QString> m_occupiedPaths;
    QSet<QString> m_activeAgentSlugs;
    /// In lower case.
    QSet<QString> m_runningToolOwners;
    QHash<QString, QString> m_folderUsers;
    bool m_useIsKnown;
    QDateTime m_now;
};
