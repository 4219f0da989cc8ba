#pragma once

#include "model/MassActionStatus.h"
#include "runtime/Leftovers.h"

#include <QHash>

#include <variant>

/// The cleanup steps, each with its target as the user reviewed it.
namespace MassAction {

struct StopRuntime {
    QString projectID;
    QString worktreePath;

    bool operator==(const StopRuntime &) const = default;
};

struct StopStack {
    QString projectID;
    QString stackID;

    bool operator==(const StopStack &) const = default;
};

/// For a worktree that is clean, merged and pushed: nothing may be lost.
struct RemoveWorktree {
    QString projectID;
    QString path;
    QString expectedHead;

    bool operator==(const RemoveWorktree &) const = default;
};

/// Uncommitted files may go to the Trash with the folder.
struct TrashWorktree {
    QString projectID;
    QString path;
    QString expectedHead;
    bool allowUnmerged = false;

    bool operator==(const TrashWorktree &) const = default;
};

/// Drops Git's record of a worktree whose folder is gone.
struct PruneRecord {
    QString projectID;
    QString path;

    bool operator==(const PruneRecord &) const = default;
};

struct ArchiveProject {
    QString projectID;
    QString rootPath;

    bool operator==(const ArchiveProject &) const = default;
};

struct TrashDiskItem {
    QString path;

    bool operator==(const TrashDiskItem &) const = default;
};

struct EndLeftover {
    LeftoverTarget target;

    bool operator==(const EndLeftover &) const = default;
};

} // namespace MassAction

using MassActionKind = std::variant<MassAction::StopRuntime, MassAction::StopStack, MassAction::RemoveWorktree,
                                    MassAction::TrashWorktree, MassAction::PruneRecord, MassAction::ArchiveProject,
                                    MassAction::TrashDiskItem, MassAction::EndLeftover>;

/// Whether the kind is one of these cases.
template<typename... Cases>
bool isAnyOf(const MassActionKind &kind)
{
    return (std::holds_alternative<Cases>(kind) || ...);
}

/// The key of its target's phase label.
QString phaseKey(const MassActionKind &kind);

/// Lower ranks run first, so that things stop before their folders move.
int runRank(const MassActionKind &kind);

/// "Stopping…" while it is carried out, and "Stopped" afterwards.
QString workingLabel(const MassActionKind &kind);
QString settledLabel(const MassActionKind &kind);

/// The groups in which Smart Scan lists what it would do.
enum class CleanupCategory { servers, records, worktrees, disk };

inline constexpr CleanupCategory allCleanupCategories[]{CleanupCategory::servers, CleanupCategory::records,
                                                        CleanupCategory::worktrees, CleanupCategory::disk};

CleanupCategory categoryOf(const MassActionKind &kind);

struct MassActionItem {
    QString id;
    MassActionKind kind;
    QString title;
    QString subtitle;
    /// What it frees on disk, 0 when that is not known.
    quint64 bytes = 0;

    /// A step that belongs to no plan, with an id of its own.
    static MassActionItem single(const MassActionKind &kind, const QString &title);

    bool operator==(const MassActionItem &) const = default;
};

struct MassCleanupRun {
    /// In the order in which they run.
    QList<MassActionItem> items;
    /// By item id.
    QHash<QString, MassActionStatus> statuses;
    bool finished = false;

    /// The items by rank, all pending. Those of one rank keep their order.
    static MassCleanupRun of(QList<MassActionItem> items);

    bool operator==(const MassCleanupRun &) const = default;
};
