#pragma once

#include "model/FolderUsers.h"
#include "platform/Host.h"
#include "platform/Processes.h"

#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

/// Which processes use which folders, the user's own and any other whose folders can be read: the one answer to "does
/// anything work in this folder?" that the move asks right before it acts, and that every answer that offers the move
/// asks too.
struct ProcessFootprint {
    using Entry = FolderUsers::User;
    using Use = FolderUsers::Use;

    /// What a pass reads. The files that processes hold take longest, and only the checks that go with a move need
    /// them.
    enum class Reading { workingFolders, everything };

    /// By process: its working folder first, then its executable, the paths among its arguments, the files that it
    /// holds open, maps or has bound a socket at, and what it watches.
    QList<Entry> entries;
    /// Living processes of any user whose working folder could not be read: another user's that we may not look into,
    /// or one that keeps its folders to itself, as an agent for keys does.
    int unreadableCount = 0;

    /// A process that a pass saw, so that a later pass can tell a new one from one seen here.
    struct Seen {
        enum class Reading {
            /// Everything that the pass reads of a process.
            read,
            /// Another user's, whose folders could not be read.
            unreadable,
            /// Ourselves or a child of ours.
            leftOut,
        };

        ProcessIdentity identity;
        Reading reading = Reading::read;
        /// For a process that was read, the name people know it by.
        QString command;
    };
    /// By pid.
    QHash<int, Seen> seenProcesses;

    /// All but ourselves and our direct children. Nothing when the processes cannot be read.
    static std::optional<ProcessFootprint> current(const Host &host, Reading reading = Reading::everything);
    /// A quick pass after `earlier`, a reading of everything: each process that it did not see (a new pid, or one
    /// whose start time changed) or could not read is read whole, and of every other only the working folder. What a
    /// process that it read has begun to hold open, map, bind, watch or run since then is not in it. Nothing when the
    /// processes cannot be read.
    static std::optional<ProcessFootprint> since(const ProcessFootprint &earlier, const Host &host);

    /// The first process that uses the folder or what lies in it, as `usersOf` finds them.
    std::optional<Entry> user(const QString &folder) const;
};

/// Those of the users who use the folder or what lies in it, whichever path reaches there: its own, a bind mount of it,
/// of a folder above it or of one in it, another name, an overlay with a layer in it, or the path by which a process in
/// a mount namespace of its own sees it. A folder that has been moved is asked about at its new path. Nobody uses "/".
QList<FolderUsers::User> usersOf(const QList<FolderUsers::User> &users, const QString &folder);

/// The first of the users that `usersOf` finds for a folder, for many folders at little cost each.
class FirstUsers
{
public:
    FirstUsers() = default;
    explicit FirstUsers(QList<FolderUsers::User> users);

    std::optional<FolderUsers::User> of(const QString &folder) const;

    bool operator==(const FirstUsers &other) const { return m_users == other.m_users; }

private:
    QList<FolderUsers::User> m_users;
    /// Each folder that holds a user's path, and each that a user is within, with the first such user.
    QHash<QString, qsizetype> m_byName;
    QHash<FolderUsers::Folder, qsizetype> m_byIdentity;
};

/// The files and folders that the users watch, and the sockets that they bound by a relative name. These name no path,
/// only what they reach, so only a walk of a folder finds one on something inside it; `usersOf` finds one on the
/// folder itself.
class Watchers
{
public:
    Watchers() = default;
    explicit Watchers(const QList<FolderUsers::User> &users);

    /// Whether any watch lies on that device, where a walk may meet it.
    bool watchOn(quint64 device) const { return m_devices.contains(device); }
    /// The first user that watches the file or folder.
    std::optional<FolderUsers::User> of(const FolderUsers::Folder &file) const;

private:
    QHash<FolderUsers::Folder, FolderUsers::User> m_byFile;
    QSet<quint64> m_devices;
};

/// Who uses the folder and how, "node works in it (pid 12)", with `folder` in place of "it".
QString describedUser(const FolderUsers::User &user, const QString &folder = QStringLiteral("it"));

/// The working folders of the footprint; not known without one.
FolderUsers folderUsersOf(const std::optional<ProcessFootprint> &footprint);
