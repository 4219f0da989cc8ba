#pragma once

#include <QList>
#include <QString>

struct ProjectSnapshot;

/// A project or worktree folder that a disk scan searches.
struct DiskScanRoot {
    QString path;
    QString projectName;
    /// The label beside its items: a linked worktree's branch, else the folder with the home written "~".
    QString contextPath;

    bool operator==(const DiskScanRoot &) const = default;
};

/// Every worktree whose folder is there, and the folder of each project that has no worktrees.
QList<DiskScanRoot> diskScanRoots(const QList<ProjectSnapshot> &projects);

/// The innermost root that holds the path, by text alone, or null.
const DiskScanRoot *owningRoot(const QList<DiskScanRoot> &roots, const QString &path);
