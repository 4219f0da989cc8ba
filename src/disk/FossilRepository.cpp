#include "disk/FossilRepository.h"

#include "base/Paths.h"

#include <QScopeGuard>

#include <algorithm>
#include <array>
#include <cerrno>
#include <string_view>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::string_view databaseHeader{"SQLite format 3\0", 16};
/// A database is whole pages, and a page has at least this many bytes.
constexpr qint64 smallestPage = 512;
/// The schema of a repository fits in its first pages, and no further pages are read.
constexpr qint64 schemaBytes = 64 * 1024;
/// The tables that hold a repository's artifacts, which a checkout's database and Fossil's settings do not have.
constexpr std::array<std::string_view, 2> repositoryTables{"create table blob(", "create table delta("};

/// Up to `size` bytes from the start of the file, or nothing when reading failed.
std::optional<QByteArray> readStart(int file, qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    qsizetype filled = 0;
    while (filled < size) {
        const ssize_t count = ::pread(file, bytes.data() + filled, size_t(size - filled), filled);
        if (count < 0 && errno == EINTR)
            continue;
        if (count < 0)
            return std::nullopt;
        if (count == 0)
            break;
        filled += count;
    }
    bytes.truncate(filled);
    return bytes;
}

} // namespace

std::optional<bool> isFossilRepository(const TreeReader &entry, const DiskFileIdentity &identity)
{
    if (!identity.isRegularFile() || identity.size < 2 * smallestPage || identity.size % smallestPage != 0)
        return false;
    const int file = ::open(encodedPath(entry.path()).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return std::nullopt;
    const auto closeFile = qScopeGuard([file] { ::close(file); });
    // Most candidates are no database, and the header tells after a few bytes.
    const auto read = readStart(file, qsizetype(databaseHeader.size()));
    if (!read || !read->startsWith(QByteArrayView(databaseHeader.data(), qsizetype(databaseHeader.size()))))
        return read ? std::optional(false) : std::nullopt;
    const auto schema = readStart(file, qsizetype(std::min(identity.size, schemaBytes)));
    if (!schema)
        return std::nullopt;
    const QByteArray lowered = schema->toLower();
    return std::ranges::all_of(repositoryTables, [&](std::string_view table) {
        return lowered.contains(QByteArrayView(table.data(), qsizetype(table.size())));
    });
}
