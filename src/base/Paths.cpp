#include "base/Paths.h"

#include "base/Literals.h"

#include <QDir>
#include <QFile>

#include <climits>
#include <cstdlib>

QString standardizedPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(path.startsWith(u'/') ? path : QDir::currentPath() + u'/' + path);
}

QString normalizedPath(const QString &path)
{
    const QString standard = standardizedPath(path);
    char resolved[PATH_MAX];
    for (qsizetype end = standard.size(); end > 0; end = standard.lastIndexOf(u'/', end - 1)) {
        if (::realpath(encodedPath(QStringView(standard).left(end)).constData(), resolved))
            return QDir::cleanPath(decodedPath(resolved) + standard.mid(end));
    }
    return standard;
}

namespace {

constexpr char16_t firstEscapedByte = 0xdc80;
constexpr char16_t lastEscapedByte = 0xdcff;
constexpr unsigned char firstNonAsciiByte = 0x80;
constexpr unsigned char asciiMask = 0x80, twoByteMask = 0xe0, threeByteMask = 0xf0, fourByteMask = 0xf8;
constexpr unsigned char twoByteLead = 0xc0, threeByteLead = 0xe0, fourByteLead = 0xf0;

/// How many bytes the character that begins with `lead` takes in UTF-8, or 0 when no character begins so.
qsizetype sequenceLength(unsigned char lead)
{
    if ((lead & asciiMask) == 0)
        return 1;
    if ((lead & twoByteMask) == twoByteLead)
        return 2;
    if ((lead & threeByteMask) == threeByteLead)
        return 3;
    return (lead & fourByteMask) == fourByteLead ? 4 : 0;
}

/// The byte that the unit at `index` stands for, when it is one that `decodedPath` escaped.
std::optional<unsigned char> escapedByteAt(QStringView path, qsizetype index)
{
    const char16_t unit = path[index].unicode();
    if (unit < firstEscapedByte || unit > lastEscapedByte || (index > 0 && path[index - 1].isHighSurrogate()))
        return std::nullopt;
    return static_cast<unsigned char>(unit - firstEscapedByte + firstNonAsciiByte);
}

} // namespace

QString decodedPath(QByteArrayView bytes)
{
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    QString path;
    for (qsizetype index = 0; index < bytes.size();) {
        const qsizetype length = sequenceLength(static_cast<unsigned char>(bytes[index]));
        // Qt's check refuses overlong forms, surrogates and what lies beyond U+10FFFF.
        if (length > 0 && index + length <= bytes.size() && bytes.sliced(index, length).isValidUtf8()) {
            path += QString::fromUtf8(bytes.sliced(index, length));
            index += length;
        } else {
            path += QChar(char16_t(firstEscapedByte + static_cast<unsigned char>(bytes[index]) - firstNonAsciiByte));
            ++index;
        }
    }
    return path;
}

QByteArray encodedPath(QStringView path)
{
    if (isExactPath(path))
        return path.toUtf8();
    QByteArray bytes;
    qsizetype start = 0;
    for (qsizetype index = 0; index < path.size(); ++index) {
        if (const auto byte = escapedByteAt(path, index)) {
            bytes += path.sliced(start, index - start).toUtf8();
            bytes += char(*byte);
            start = index + 1;
        }
    }
    return bytes + path.sliced(start).toUtf8();
}

bool isExactPath(QStringView path)
{
    return path.isValidUtf16();
}

QString readablePath(QStringView path)
{
    QString text;
    for (qsizetype index = 0; index < path.size(); ++index) {
        if (const auto byte = escapedByteAt(path, index))
            text += u"\\x"_s + QString::number(*byte, 16).toUpper();
        else
            text += path[index];
    }
    return text;
}

bool isAtOrUnder(QStringView path, QStringView folder)
{
    if (folder.isEmpty() || !path.startsWith(folder))
        return false;
    return path.size() == folder.size() || folder.endsWith(u'/') || path[folder.size()] == u'/';
}

bool pathContains(const QString &folder, const QString &path)
{
    return isAtOrUnder(normalizedPath(path), normalizedPath(folder));
}

QString lastPathComponent(const QString &path)
{
    return path == u"/" ? path : path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

QString parentPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash > 0 ? path.left(slash) : u"/"_s;
}

std::optional<QString> applicationBundleName(const QString &path)
{
    const qsizetype end = path.indexOf(u".app/Contents/");
    if (end < 0 || path.left(end).contains(u".framework/"))
        return std::nullopt;
    return lastPathComponent(path.left(end));
}
