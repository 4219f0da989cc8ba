#pragma once

#include <QHash>
#include <QList>
#include <QString>

/// What the user's processes use of the files, as one pass read them.
struct FolderUsers {
    /// How a process uses a path.
    enum class Use { workingFolder, executable, argument, openFile, mappedFile, socket, watch };

    /// What the file system knows a folder by, whatever path leads there: a bind mount or another name shows the same.
    struct Folder {
        quint64 device = 0;
        quint64 inode = 0;

        bool operator==(const Folder &) const = default;
        friend size_t qHash(const Folder &folder, size_t seed = 0)
        {
            return qHashMulti(seed, folder.device, folder.inode);
        }
    };

    struct User {
        int pid = 0;
        QString name;
        /// Canonical, as the process names it, which in a mount namespace of its own may be another folder here. Empty
        /// for a watch, which names no path, and for a socket bound by a relative name.
        QString folder;
        Use use = Use::workingFolder;
        /// The folder that it is or lies in, then each folder above that one, as the process reaches them; where a
        /// mount shows one of them from elsewhere, the folder that it is there and each one above that follow. Empty
        /// when none could be looked at. For a watch, only the file or folder watched.
        QList<Folder> within;

        bool operator==(const User &) const = default;
    };

    /// False when the processes could not be read, so that finding nobody proves nothing.
    bool isKnown = false;
    QList<User> users;
    /// Processes, the user's or another's, whose working folder could not be read: each of them could be working in
    /// any folder unseen.
    int unreadableCount = 0;

    bool operator==(const FolderUsers &) const = default;
};
