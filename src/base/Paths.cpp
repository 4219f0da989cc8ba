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
        if (::realpath(QFile::encodeName(standard.left(end)).constData(), resolved))
            return QDir::cleanPath(QFile::decodeName(resolved) + standard.mid(end));
    }
    return standard;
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
