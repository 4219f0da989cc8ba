#pragma once

#include "base/Literals.h"

#include <optional>

/// The target of a pause or resume: a whole project, its worktrees included, or one worktree.
struct RuntimeScope {
    QString projectID;
    std::optional<QString> worktreePath;

    static RuntimeScope project(const QString &id) { return {id, std::nullopt}; }
    static RuntimeScope worktree(const QString &projectID, const QString &path) { return {projectID, path}; }

    /// Marks pause receipts and busy scopes. Nothing in it is escaped.
    QString ownerKey() const
    {
        return worktreePath ? u"worktree:"_s + projectID + u':' + *worktreePath : u"project:"_s + projectID;
    }

    bool operator==(const RuntimeScope &) const = default;
};

enum class RuntimeTransition { pause, resume };

enum class PriorityChange { lower, restore };
