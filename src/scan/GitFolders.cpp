#include "scan/GitFolders.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"

std::optional<QString> pathNamedIn(const QString &folder, QStringView file, QByteArrayView prefix)
{
    constexpr qint64 longestPointer = 8192;
    QByteArray line = readFile(folder + u'/' + file.toString(), longestPointer).value_or(QByteArray());
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    if (!line.startsWith(prefix) || line.size() == prefix.size())
        return std::nullopt;
    const QString path = decodedPath(line.mid(prefix.size()));
    return normalizedPath(path.startsWith(u'/') ? path : folder + u'/' + path);
}

std::optional<GitFolders> gitFoldersOf(const QString &checkout)
{
    const QString entry = checkout + u"/.git"_s;
    const bool isFolder = entryExists(entry + u"/HEAD"_s) || entryExists(entry + u"/objects"_s);
    const auto own = isFolder ? normalizedPath(entry) : pathNamedIn(checkout, u".git", "gitdir: ");
    if (!own)
        return std::nullopt;
    return GitFolders{*own, pathNamedIn(*own, u"commondir").value_or(*own)};
}
