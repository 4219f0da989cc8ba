#include "platform/TrashFolders.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "platform/Rename.h"

#include <QDir>
#include <QFile>
#include <QStorageInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

/// Leaves room for a number and an extension of our own within the 255 bytes of a file name.
constexpr qsizetype longestNameBytes = 230;

QString shortened(QString name)
{
    while (encodedPath(name).size() > longestNameBytes)
        name.chop(name.back().isLowSurrogate() ? 2 : 1);
    return name;
}

QString mountPoint(const QString &folder)
{
    QString existing = normalizedPath(folder);
    while (!QFile::exists(existing))
        existing = parentPath(existing);
    return QStorageInfo(existing).rootPath();
}

/// One that exists must be the user's own and no link, because on a shared volume anybody could have put it there.
Result<> isPrivateFolder(const QString &path, const struct stat &status)
{
    if (!S_ISDIR(status.st_mode) || status.st_uid != ::getuid())
        return Failure{path + u" is not a folder of your own"_s};
    return {};
}

/// Whether entries could be made in the folder or taken out of it, as the system would answer a try.
Result<> isWritableFolder(const QString &folder)
{
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return Failure{errorText(errno)};
    return {};
}

} // namespace

QString itemPathOf(const QString &path)
{
    const QString standard = standardizedPath(path);
    return QDir::cleanPath(normalizedPath(parentPath(standard)) + u'/' + lastPathComponent(standard));
}

Result<QString> trashableItem(const QString &path)
{
    if (!path.startsWith(u'/'))
        return Failure{errorText(EINVAL)};
    const QString item = itemPathOf(path);
    if (!entryExists(item))
        return Failure{errorText(errno)};
    return item;
}

std::optional<QString> foreignVolume(const QString &item, const QString &homeTrash)
{
    const QString volume = mountPoint(parentPath(item));
    if (volume.isEmpty() || volume == mountPoint(homeTrash))
        return std::nullopt;
    return volume;
}

Result<> canMakePrivateFolder(const QString &path)
{
    struct stat status;
    if (::lstat(QFile::encodeName(path).constData(), &status) == 0) {
        if (auto own = isPrivateFolder(path, status); !own)
            return own;
        return isWritableFolder(path);
    }
    if (errno != ENOENT)
        return Failure{errorText(errno)};
    // What is missing would be made in the nearest folder that exists.
    QString existing = parentPath(path);
    while (!entryExists(existing) && existing != parentPath(existing))
        existing = parentPath(existing);
    return isWritableFolder(existing);
}

Result<> makePrivateFolder(const QString &path)
{
    // The same rules as the question asked before any move, and the same sentence when they refuse.
    if (auto usable = canMakePrivateFolder(path); !usable)
        return usable;
    QDir().mkpath(parentPath(path));
    const QByteArray name = QFile::encodeName(path);
    struct stat status;
    if ((::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST) || ::lstat(name.constData(), &status) != 0)
        return Failure{errorText(errno)};
    return isPrivateFolder(path, status);
}

Result<> canLeaveItsFolder(const QString &item)
{
    return isWritableFolder(parentPath(item));
}

Result<QString> moveUnderFreeName(const QString &item, const std::function<std::error_code(const QString &name)> &move)
{
    const QString name = shortened(lastPathComponent(item));
    QString taken = name;
    std::error_code error = move(taken);
    for (int number = 2; error == std::errc::file_exists; ++number)
        error = move(taken = name + u' ' + QString::number(number));
    if (error)
        return Failure{errorText(error.value())};
    return taken;
}

Result<> putBackItem(const TrashedItem &item)
{
    if (const std::error_code error = renameWithoutReplacing(item.path, item.originalPath))
        return Failure{errorText(error.value())};
    // A note left behind by a failure here names nothing, and the item is back.
    if (!item.note.isEmpty())
        ::unlink(encodedPath(item.note).constData());
    return {};
}

bool mayBeNameInTrash(const QString &item, const QString &name)
{
    const QString first = shortened(lastPathComponent(item));
    if (name == first)
        return true;
    bool isNumber = false;
    return name.startsWith(first + u' ') && name.sliced(first.size() + 1).toInt(&isNumber) >= 2 && isNumber;
}
