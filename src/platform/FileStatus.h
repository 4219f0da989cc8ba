#pragma once

#include <QDateTime>

#include <compare>
#include <optional>

/// A moment as the file system keeps it, to the nanosecond.
struct FileTime {
    qint64 seconds = 0;
    qint64 nanos = 0;

    static FileTime now();
    static FileTime from(const QDateTime &time);
    QDateTime dateTime() const;

    auto operator<=>(const FileTime &) const = default;
};

/// What the file system says about one entry. A link is described, not its target.
struct DiskFileIdentity {
    quint64 device = 0;
    quint64 inode = 0;
    quint32 mode = 0;
    qint64 size = 0;
    FileTime modified;
    FileTime changed;
    /// Not every file system records it.
    std::optional<FileTime> born;

    bool isFolder() const;
    bool isRegularFile() const;
    bool isLink() const;
    /// Whether the fields agree that last while a folder's contents come and go.
    bool isSameObjectAs(const DiskFileIdentity &other) const;

    bool operator==(const DiskFileIdentity &) const = default;
};

struct FileStatus {
    DiskFileIdentity identity;
    quint64 bytesOnDisk = 0;
    quint64 linkCount = 0;
    quint32 ownerID = 0;
    /// Tells a bind mount from the volume it shows. Zero where the system has no such number.
    quint64 mountID = 0;

    bool isOnSameVolumeAs(const FileStatus &other) const;
};

/// The entry `name` of an open folder. No link is followed and nothing is mounted for the answer.
std::optional<FileStatus> fileStatus(int folder, const char *name);
std::optional<FileStatus> fileStatus(const QString &path);

/// The entry that the path leads to, through every link on the way and at its end.
std::optional<FileStatus> targetStatus(const QString &path);

std::optional<DiskFileIdentity> fileIdentity(const QString &path);
