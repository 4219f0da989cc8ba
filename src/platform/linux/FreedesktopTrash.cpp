#include "platform/linux/FreedesktopTrash.h"

#include "base/FileDescriptor.h"
#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "platform/Rename.h"
#include "platform/TrashFolders.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString noteExtension = u".trashinfo"_s;

QByteArray noteFor(const QString &originalPath)
{
    return "[Trash Info]\nPath=" + encodedPath(originalPath).toPercentEncoding("/")
        + "\nDeletionDate=" + QDateTime::currentDateTime().toString(Qt::ISODate).toLatin1() + '\n';
}

std::error_code writeNote(const FileDescriptor &file, const QByteArray &note)
{
    const ssize_t written = ::write(file.get(), note.constData(), size_t(note.size()));
    if (written >= 0 && written < note.size())
        return std::make_error_code(std::errc::no_space_on_device);
    if (written < 0 || ::fsync(file.get()) != 0)
        return {errno, std::generic_category()};
    return {};
}

/// The note comes first: creating it claims the name, and a crash never leaves an item without its way back.
std::error_code moveWithNote(const QString &item, const QByteArray &note, const QString &trash, const QString &name)
{
    const QByteArray notePath = encodedPath(trash + u"/info/"_s + name + noteExtension);
    const FileDescriptor file(::open(notePath.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (!file)
        return {errno, std::generic_category()};
    std::error_code error = writeNote(file, note);
    if (!error)
        error = renameWithoutReplacing(item, trash + u"/files/"_s + name);
    if (error)
        ::unlink(notePath.constData());
    return error;
}

/// The folders that a move makes or uses, in the order it makes them.
QStringList foldersOf(const QString &trash)
{
    return {trash, trash + u"/files"_s, trash + u"/info"_s};
}

} // namespace

Result<TrashedItem> FreedesktopTrash::moveToTrash(const QString &path)
{
    const auto item = trashableItem(path);
    if (!item)
        return Failure{item.error()};

    const auto [trash, original] = trashFor(*item);
    for (const QString &folder : foldersOf(trash)) {
        if (auto made = makePrivateFolder(folder); !made)
            return Failure{made.error()};
    }

    const QByteArray note = noteFor(original);
    const auto name =
        moveUnderFreeName(*item, [&](const QString &name) { return moveWithNote(*item, note, trash, name); });
    if (!name)
        return Failure{name.error()};
    return TrashedItem{*item, trash + u"/files/"_s + *name, trash + u"/info/"_s + *name + u".trashinfo"_s};
}

Result<> FreedesktopTrash::canMoveToTrash(const QString &path) const
{
    const auto item = trashableItem(path);
    if (!item)
        return Failure{item.error()};
    for (const QString &folder : foldersOf(trashFor(*item).first)) {
        if (auto usable = canMakePrivateFolder(folder); !usable)
            return usable;
    }
    return canLeaveItsFolder(*item);
}

Result<> FreedesktopTrash::putBack(const TrashedItem &item)
{
    return putBackItem(item);
}

std::pair<QString, QString> FreedesktopTrash::trashFor(const QString &item) const
{
    const auto volume = foreignVolume(item, m_homeTrash);
    if (!volume)
        return {normalizedPath(m_homeTrash), item};
    // A volume may be mounted elsewhere next time, so its notes are relative to it.
    return {QDir(*volume).filePath(u".Trash-"_s + QString::number(::getuid())), QDir(*volume).relativeFilePath(item)};
}

std::optional<QString> FreedesktopTrash::volumeTrashFor(const QString &path) const
{
    const QString item = itemPathOf(path);
    if (!foreignVolume(item, m_homeTrash))
        return std::nullopt;
    return trashFor(item).first;
}

QList<Trash::Note> FreedesktopTrash::notesNaming(const QString &path) const
{
    const QString item = itemPathOf(path);
    const auto [trash, original] = trashFor(item);
    const QByteArray wanted = "Path=" + encodedPath(original);
    QList<Note> notes;
    for (const QString &file : QDir(trash + u"/info"_s).entryList({u'*' + noteExtension}, QDir::Files | QDir::Hidden)) {
        const QString name = file.chopped(noteExtension.size());
        if (!mayBeNameInTrash(item, name))
            continue;
        const Note note{trash + u"/info/"_s + file, trash + u"/files/"_s + name};
        const QByteArrayList lines = readFile(note.path, 64 << 10).value_or("").split('\n');
        if (std::ranges::any_of(lines, [&](const QByteArray &line) {
                return line.startsWith("Path=") && "Path=" + QByteArray::fromPercentEncoding(line.sliced(5)) == wanted;
            }))
            notes << note;
    }
    return notes;
}

Result<> FreedesktopTrash::removeOrphanNote(const Note &note) const
{
    if (!note.path.endsWith(noteExtension) || entryExists(note.item))
        return Failure{u"Its item is in the Trash, so the note stays."_s};
    if (::unlink(encodedPath(note.path).constData()) != 0)
        return Failure{errorText(errno)};
    return {};
}

QUrl FreedesktopTrash::location() const
{
    // The file managers of these desktops have a view of the Trash that can put things back. Others get the folder.
    static const QRegularExpression withTrashView(u"GNOME|KDE|XFCE|MATE|Cinnamon|LXQt|Pantheon"_s);
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(withTrashView)
        ? QUrl(u"trash:///"_s)
        : QUrl::fromLocalFile(m_homeTrash + u"/files"_s);
}
