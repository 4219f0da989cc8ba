#pragma once

#include "model/FolderUsers.h"
#include "platform/Host.h"

#include <QList>

#include <optional>

/// Which of the user's processes use which folders: the one answer to "does anything work in this folder?" that the
/// move asks right before it acts, and that every answer that offers the move asks too.
struct ProcessFootprint {
    using Entry = FolderUsers::User;
    using Use = FolderUsers::Use;

    /// What a pass reads. The open files take longest, and only the checks that go with a move need them.
    enum class Reading { workingFolders, everything };

    /// By process: its working folder first, then its executable, the paths among its arguments and its open files.
    QList<Entry> entries;
    /// Living processes of any user whose working folder could not be read: another user's, or one that keeps its
    /// folders to itself, as an agent for keys does.
    int unreadableCount = 0;

    /// All but ourselves and our direct children. Nothing when the processes cannot be read.
    static std::optional<ProcessFootprint> current(const Host &host, Reading reading = Reading::everything);

    /// The first process that uses the folder or what lies in it, as `usersOf` finds them.
    std::optional<Entry> user(const QString &folder) const;
};

/// Those of the users who use the folder or what lies in it, whichever path reaches there: its own, a bind mount of it
/// or of a folder above it, another name, or the path by which a process in a mount namespace of its own sees it. A
/// folder that has been moved is asked about at its new path. Nobody uses "/".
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

/// Who uses the folder and how, "node works in it (pid 12)", with `folder` in place of "it".
QString describedUser(const FolderUsers::User &user, const QString &folder = QStringLiteral("it"));

/// The working folders of the footprint; not known without one.
FolderUsers folderUsersOf(const std::optional<ProcessFootprint> &footprint);
