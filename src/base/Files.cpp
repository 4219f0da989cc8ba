#include "base/Files.h"

#include "base/FileDescriptor.h"
#include "base/Literals.h"
#include "base/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <tuple>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

namespace {

/// Between a file's name and the six characters that make its temporary name unique.
const QString temporaryMark = u".saving-"_s;

/// Makes the folder and those above it that are missing. Gives the system's error number when it could not, where
/// `QDir::mkpath` would leave the next call to say only that the folder is not there.
int madeFolders(const QByteArray &path)
{
    struct stat status;
    if (::stat(path.constData(), &status) == 0)
        return S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
    if (const qsizetype slash = path.lastIndexOf('/'); slash > 0) {
        if (const int error = madeFolders(path.left(slash)); error != 0)
            return error;
    }
    return ::mkdir(path.constData(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

} // namespace

Result<> writeAll(int descriptor, QByteArrayView bytes)
{
    QByteArrayView rest = bytes;
    while (!rest.isEmpty()) {
        const ssize_t written = ::write(descriptor, rest.data(), size_t(rest.size()));
        // A write that took only part is followed by one that says why it took no more.
        if (written < 0 && errno != EINTR)
            return Failure{errorText(errno)};
        if (written > 0)
            rest = rest.sliced(written);
    }
    return {};
}

std::optional<QByteArray> readFile(const QString &path, qint64 limit)
{
    // Without O_NONBLOCK, opening a named pipe would wait for a writer.
    const FileDescriptor file(::open(encodedPath(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status;
    if (!file || ::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > limit)
        return std::nullopt;

    QByteArray contents;
    contents.reserve(status.st_size);
    char buffer[16384];
    while (contents.size() <= limit) {
        const ssize_t count = ::read(file.get(), buffer, sizeof buffer);
        if (count == 0)
            return contents;
        if (count > 0)
            contents.append(buffer, count);
        else if (errno != EINTR)
            break;
    }
    return std::nullopt;
}

Result<> writeFileAtomically(const QString &path, const QByteArray &contents)
{
    // A file that the user linked elsewhere, into a dotfiles repository say, stays a link.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    const QFileInfo target(resolved.isEmpty() ? path : resolved);
    if (const int error = madeFolders(QFile::encodeName(target.path())); error != 0)
        return Failure{errorText(error)};

    QByteArray temporary = QFile::encodeName(target.path() + u"/."_s + target.fileName() + temporaryMark + u"XXXXXX"_s);
    const FileDescriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (!file)
        return Failure{errorText(errno)};
    // Held until the descriptor closes, after the rename: it tells a write under way from one that was cut short.
    ::flock(file.get(), LOCK_EX);
    Result<> written = writeAll(file.get(), contents);
    if (written && ::fsync(file.get()) != 0)
        written = Failure{errorText(errno)};
    if (written && ::rename(temporary.constData(), QFile::encodeName(target.filePath()).constData()) != 0)
        written = Failure{errorText(errno)};
    if (!written)
        ::unlink(temporary.constData());
    return written;
}

Result<> appendToFile(const QString &path, const QByteArray &bytes)
{
    const FileDescriptor file(::open(encodedPath(path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666));
    struct stat status;
    if (!file || ::fstat(file.get(), &status) != 0)
        return Failure{errorText(errno)};
    Result<> written = writeAll(file.get(), bytes);
    // Half of it would also spoil what is appended next.
    if (!written)
        std::ignore = ::ftruncate(file.get(), status.st_size);
    return written;
}

QStringList removeInterruptedWrites(const QString &folder, const QStringList &targets)
{
    // Seconds since its last change before a temporary file counts as left behind.
    constexpr time_t youngestInterruptedWrite = 60;
    // What mkostemp puts in place of "XXXXXX" may spell a word, such as "backup": the mark tells a file of ours.
    static const QRegularExpression temporaryName(
        uR"(^\.(.+)%1[A-Za-z0-9]{6}$)"_s.arg(QRegularExpression::escape(temporaryMark)));
    QStringList removed;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString &name : names) {
        const auto match = temporaryName.match(name);
        if (!match.hasMatch() || !QDir::match(targets, match.captured(1)))
            continue;
        const QByteArray path = QFile::encodeName(folder + u'/' + name);
        const FileDescriptor file(::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        struct stat opened;
        struct stat named;
        // A writer that still lives holds its lock, and one that has only just made its file may not hold it yet.
        // The path must still name the file that was locked.
        if (!file || ::flock(file.get(), LOCK_EX | LOCK_NB) != 0 || ::fstat(file.get(), &opened) != 0
            || !S_ISREG(opened.st_mode) || opened.st_mtime > ::time(nullptr) - youngestInterruptedWrite
            || ::lstat(path.constData(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino)
            continue;
        if (::unlink(path.constData()) == 0)
            removed << name;
    }
    return removed;
}

bool entryExists(const QString &path)
{
    struct stat status;
    return ::lstat(encodedPath(path).constData(), &status) == 0;
}

bool folderExists(const QString &path)
{
    struct stat status;
    return ::stat(encodedPath(path).constData(), &status) == 0 && S_ISDIR(status.st_mode);
}

QString errorText(int number)
{
    return QString::fromStdString(std::generic_category().message(number));
}
