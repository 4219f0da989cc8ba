#include "platform/Rename.h"

#include "base/FileDescriptor.h"
#include "base/Paths.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>

namespace {

std::error_code lastError()
{
    return {errno, std::generic_category()};
}

/// Claims the name with an empty entry of the source's kind, so that the rename replaces only what we made.
std::error_code renameOverPlaceholder(const char *source, const char *destination)
{
    struct stat status;
    if (::lstat(source, &status) != 0)
        return lastError();
    const bool isClaimed = S_ISDIR(status.st_mode)
        ? ::mkdir(destination, S_IRWXU) == 0
        : bool(FileDescriptor(::open(destination, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR)));
    if (!isClaimed)
        return lastError();
    if (::rename(source, destination) == 0)
        return {};
    const std::error_code error = lastError();
    std::remove(destination);
    return error;
}

} // namespace

std::error_code renameWithoutReplacing(const QString &source, const QString &destination)
{
    const QByteArray from = encodedPath(source);
    const QByteArray to = encodedPath(destination);
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {};
    // Network file systems do not know the flag.
    if (errno != EINVAL)
        return lastError();
#endif
    return renameOverPlaceholder(from.constData(), to.constData());
}
