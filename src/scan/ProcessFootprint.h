#pragma once

#include "model/FolderUsers.h"
#include "platform/Host.h"

#include <QList>

#include <optional>

/// Which of the user's processes use which folders.
struct ProcessFootprint {
    struct Entry {
        int pid = 0;
        QString name;
        /// Canonical: its executable, its working folder, or a path among its arguments.
        QString path;
        bool isWorkingFolder = false;

        bool operator==(const Entry &) const = default;
    };

    QList<Entry> entries;
    /// Living processes of any user whose working folder could not be read: another user's, or one that keeps its
    /// folders to itself, as an agent for keys does.
    int unreadableCount = 0;

    /// All but ourselves and our direct children. Nothing when the processes cannot be read.
    static std::optional<ProcessFootprint> current(const Host &host);

    /// The first entry at or under the folder, or else the first process that works in it by another way. Nobody
    /// counts as the user of "/".
    std::optional<Entry> user(const QString &under) const;
    /// The first process whose working folder is the folder or lies in it, whichever path reaches there: its own, a
    /// bind mount of it or of a folder above it, or another name. A folder that has been moved is asked about at its
    /// new path. Nobody works in "/".
    std::optional<Entry> workingIn(const QString &folder) const;
};

/// The working folders of the footprint; not known without one.
FolderUsers folderUsersOf(const std::optional<ProcessFootprint> &footprint);
