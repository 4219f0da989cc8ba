#pragma once

#include "model/ProjectSnapshot.h"
#include "platform/Programs.h"

/// What Git keeps about one linked worktree inside the repository: its HEAD, its lock, its own refs and the
/// repositories of its submodules. None of that goes to the Trash with the folder; dropping the record deletes it.
class WorktreeRecord
{
public:
    /// The one record that names this worktree now, or nothing.
    static std::optional<WorktreeRecord> find(const ProjectSnapshot &project, const QString &path);
    /// The record that the Git folder holds, while it names the worktree at the path.
    static std::optional<WorktreeRecord> at(const QString &folder, const QString &path);

    /// Whether the folder's ".git" leads to this record.
    bool describes(const QString &checkout) const;
    /// Whether it describes one of the folders directly inside this one.
    bool describesOneIn(const QString &parent) const;
    /// Whether the folder's ".git" leads to a submodule repository that this record holds.
    bool holdsSubmodule(const QString &checkout) const;

    /// Why the record must stay: it is locked, or commits would be lost with it.
    std::optional<QString> dropBlocker(const Programs &programs) const;

    /// What a commit, a checkout, a moved ref or a new reflog entry changes in the record's own files. They are read
    /// without Git, so that they can be compared once more right before the record is dropped.
    struct Files {
        /// Its HEAD file.
        QByteArray head;
        /// A digest of its own refs and reflogs (its HEAD's among them), of its branch's reflog, and of the refs and
        /// reflogs of its submodules.
        QByteArray refs;

        bool operator==(const Files &) const = default;
    };
    /// Nothing when part of them could not be read.
    std::optional<Files> files() const;

    /// The files, and the commit that HEAD resolves to, to tell whether the record is still as it was when it was
    /// checked.
    struct Mark {
        Files files;
        /// Empty for a branch without a commit.
        QByteArray commit;

        bool operator==(const Mark &) const = default;
    };
    /// Nothing when part of it could not be read.
    std::optional<Mark> mark(const Programs &programs) const;

    /// Where Git can be asked about the worktree, whatever has become of its folder.
    const QString &gitFolder() const { return m_folder; }

    /// Drops this record and no other. It refuses while anything is at the worktree's path, which Git would delete.
    ShellOutcome drop(const Programs &programs) const;

private:
    WorktreeRecord(QString folder, QString worktreePath)
        : m_folder(std::move(folder)), m_worktreePath(std::move(worktreePath))
    {
    }

    QString m_folder;
    QString m_worktreePath;
};
