#pragma once

#include <QString>

#include <optional>

/// Where Git keeps a checkout's data, as canonical paths. They need not exist.
struct GitFolders {
    /// Holds the checkout's HEAD and index.
    QString own;
    /// Shared by all worktrees of the repository. It is `own` for a main checkout.
    QString common;
};

/// Follows the folder's ".git" without asking Git. Nothing when the folder is not the top of a checkout.
std::optional<GitFolders> gitFoldersOf(const QString &checkout);

/// The canonical path that one of Git's one-line files in `folder` names after `prefix`.
std::optional<QString> pathNamedIn(const QString &folder, QStringView file, QByteArrayView prefix = {});
