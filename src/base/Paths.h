#pragma once

#include <QString>

#include <optional>

/// Absolute, without ".", ".." or a trailing slash. Links stay as they are, and empty stays empty.
QString standardizedPath(const QString &path);

/// Standardized, with links resolved as far as the path exists.
QString normalizedPath(const QString &path);

/// The text of a path that the system gives as bytes. A name need not be valid UTF-8, and no text can stand for such
/// a byte without standing for another path too, so each byte of it becomes a lone surrogate (U+DC80 to U+DCFF).
/// That text equals no text of a valid path, and `encodedPath` gives the bytes back.
QString decodedPath(QByteArrayView bytes);
/// The bytes of a path, for the system.
QByteArray encodedPath(QStringView path);
/// Whether the path is text, and so may be shown, compared with paths that others give and handed to programs. The
/// system's own answers may not be.
bool isExactPath(QStringView path);
/// The path with each byte that is not text written as "\xFF", for a sentence.
QString readablePath(QStringView path);

/// Whether `path` is `folder` or continues it after a "/". It compares text only; an empty path is nowhere.
bool isAtOrUnder(QStringView path, QStringView folder);

/// Whether a folder above the path is in the set, or a key of the hash. It compares text only.
template<typename Folders>
bool liesInsideAny(const QString &path, const Folders &folders)
{
    for (qsizetype end = path.lastIndexOf(u'/'); end > 0; end = path.lastIndexOf(u'/', end - 1)) {
        if (folders.contains(QString::fromRawData(path.constData(), end)))
            return true;
    }
    return false;
}

/// `isAtOrUnder` after normalizing both.
bool pathContains(const QString &folder, const QString &path);

QString lastPathComponent(const QString &path);

/// The folder that holds an absolute path; the root is its own.
QString parentPath(const QString &path);

/// "Safari" for a path inside Safari.app. A bundle inside a framework, as Python's is, is no application.
std::optional<QString> applicationBundleName(const QString &path);
