#pragma once

#include "model/FolderUsers.h"

#include <QHash>
#include <QStringList>

#include <optional>

/// Folders as the file system knows them, by device and inode, so that a path that reaches one of them another way, a
/// bind mount or a second name, is found in it as surely as one that spells it. A folder is looked at when the first
/// question comes, and each folder above a path asked about once; so keep one for one pass, on one thread.
class FolderIdentities
{
public:
    /// Canonical folders. One that cannot be looked at is known by no identity, and "/" holds nothing here.
    explicit FolderIdentities(QStringList folders);

    struct Found {
        /// One of the folders.
        QString folder;
        /// The path asked about, spelled from that folder.
        QString path;

        bool operator==(const Found &) const = default;
    };

    /// The innermost of the folders that the path, or a folder above it, is. The walk up stops before `textOwner`, a
    /// folder that the path's text already lies in, for what is above that cannot hold the path more closely.
    std::optional<Found> holding(const QString &path, const QString &textOwner = {});
    /// The same for a path that the file system knows by these folders, innermost first, as a process reaches them
    /// in its own view of the files, where the path's text may name another folder here. The path is spelled from
    /// the folder found where that spelling leads to the first of them, and else is that folder.
    std::optional<Found> holding(const QString &path, const QList<FolderUsers::Folder> &within);

private:
    using Identity = FolderUsers::Folder;

    void read();
    std::optional<Identity> identityOf(const QString &folder);

    QStringList m_folders;
    bool m_isRead = false;
    QHash<Identity, QString> m_byIdentity;
    QHash<QString, std::optional<Identity>> m_seen;
};
