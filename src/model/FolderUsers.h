#pragma once

#include <QList>
#include <QString>

/// The user's processes by the folder each works in, as one scan read them.
struct FolderUsers {
    struct User {
        int pid = 0;
        QString name;
        /// Canonical.
        QString folder;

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
