#include "platform/FileStatus.h"

#include "base/Paths.h"

#include <algorithm>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h>
#endif

namespace {

constexpr quint64 blockBytes = 512;

enum class Links { described, followed };
constexpr qint64 nanosPerMillisecond = 1'000'000;

template<typename SystemTime>
FileTime fileTime(const SystemTime &time)
{
    return {time.tv_sec, time.tv_nsec};
}

} // namespace

FileTime FileTime::now()
{
    timespec time{};
    ::clock_gettime(CLOCK_REALTIME, &time);
    return fileTime(time);
}

FileTime FileTime::from(const QDateTime &time)
{
    const qint64 milliseconds = time.time().msec();
    return {(time.toMSecsSinceEpoch() - milliseconds) / 1000, milliseconds * nanosPerMillisecond};
}

QDateTime FileTime::dateTime() const
{
    // A file may carry any time at all, and milliseconds must not overflow.
    constexpr qint64 farthest = qint64(1) << 40;
    return QDateTime::fromMSecsSinceEpoch(std::clamp(seconds, -farthest, farthest) * 1000 + nanos / nanosPerMillisecond,
                                          Qt::UTC);
}

bool DiskFileIdentity::isFolder() const
{
    return S_ISDIR(mode);
}

bool DiskFileIdentity::isRegularFile() const
{
    return S_ISREG(mode);
}

bool DiskFileIdentity::isLink() const
{
    return S_ISLNK(mode);
}

bool DiskFileIdentity::isSameObjectAs(const DiskFileIdentity &other) const
{
    return device == other.device && inode == other.inode && mode == other.mode && born == other.born;
}

bool FileStatus::isOnSameVolumeAs(const FileStatus &other) const
{
    return identity.device == other.identity.device && mountID == other.mountID;
}

namespace {

#ifdef Q_OS_LINUX
std::optional<FileStatus> statusOf(int folder, const char *name, Links links)
{
    const int noFollow = links == Links::described ? AT_SYMLINK_NOFOLLOW : 0;
    struct statx status;
    if (::statx(folder, name, noFollow | AT_NO_AUTOMOUNT, STATX_BASIC_STATS | STATX_BTIME | STATX_MNT_ID, &status) != 0)
        return std::nullopt;
    return FileStatus{
        .identity = {.device = makedev(status.stx_dev_major, status.stx_dev_minor),
                     .inode = status.stx_ino,
                     .mode = status.stx_mode,
                     .size = qint64(status.stx_size),
                     .modified = fileTime(status.stx_mtime),
                     .changed = fileTime(status.stx_ctime),
                     .born = status.stx_mask & STATX_BTIME ? std::optional(fileTime(status.stx_btime)) : std::nullopt},
        .bytesOnDisk = status.stx_blocks * blockBytes,
        .linkCount = status.stx_nlink,
        .ownerID = status.stx_uid,
        .mountID = status.stx_mask & STATX_MNT_ID ? status.stx_mnt_id : 0,
    };
}
#else
std::optional<FileStatus> statusOf(int folder, const char *name, Links links)
{
    struct stat status;
    if (::fstatat(folder, name, &status, links == Links::described ? AT_SYMLINK_NOFOLLOW : 0) != 0)
        return std::nullopt;
    return FileStatus{
        .identity = {.device = quint64(qint64(status.st_dev)),
                     .inode = status.st_ino,
                     .mode = status.st_mode,
                     .size = status.st_size,
                     .modified = fileTime(status.st_mtimespec),
                     .changed = fileTime(status.st_ctimespec),
                     .born = fileTime(status.st_birthtimespec)},
        .bytesOnDisk = quint64(std::max<qint64>(status.st_blocks, 0)) * blockBytes,
        .linkCount = status.st_nlink,
        .ownerID = status.st_uid,
    };
}
#endif

} // namespace

std::optional<FileStatus> fileStatus(int folder, const char *name)
{
    return statusOf(folder, name, Links::described);
}

std::optional<FileStatus> fileStatus(const QString &path)
{
    return fileStatus(AT_FDCWD, encodedPath(path).constData());
}

std::optional<FileStatus> targetStatus(const QString &path)
{
    return statusOf(AT_FDCWD, encodedPath(path).constData(), Links::followed);
}

std::optional<DiskFileIdentity> fileIdentity(const QString &path)
{
    const auto status = fileStatus(path);
    return status ? std::optional(status->identity) : std::nullopt;
}
