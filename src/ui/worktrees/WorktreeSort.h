#pragma once

#include <QList>
#include <QString>

class DiskFacts;
struct WorkspaceRow;

/// The order of the rows inside a project.
enum class WorktreeSort { activity, name, size };

inline constexpr WorktreeSort allWorktreeSorts[]{WorktreeSort::activity, WorktreeSort::name, WorktreeSort::size};

QString sortTitle(WorktreeSort sort);

/// Orders positions in `rows`, each that of a row with a worktree. Those that compare equal keep their order.
void sortPositions(QList<qsizetype> &positions, const QList<WorkspaceRow> &rows, WorktreeSort sort,
                   const DiskFacts &disk);
