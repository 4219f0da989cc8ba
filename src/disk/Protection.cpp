#include "disk/Protection.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "disk/Markers.h"
#include "disk/TreeReader.h"

#include <algorithm>

namespace {

QString keptByMarker()
{
    return u"A .tessarune-keep file keeps this project from being cleaned."_s;
}

bool hasKeepMarker(const QString &path, const QString &root)
{
    for (QString folder = path;; folder = parentPath(folder)) {
        if (entryExists(folder + u'/' + QLatin1StringView(keepMarkerName.data())))
            return true;
        if (folder == root || !isAtOrUnder(folder, root))
            return false;
    }
}

bool hasKeepMarkerInside(const QString &path)
{
    const auto start = fileStatus(path);
    if (!start)
        return false;
    for (TreeReader tree(path); tree.next();) {
        if (tree.name() == keepMarkerName)
            return true;
        const auto status = tree.status();
        if (status && status->identity.isFolder() && status->isOnSameVolumeAs(*start))
            tree.enter();
    }
    return false;
}

} // namespace

Protection::Protection(const QStringList &protectedPaths, const QString &home)
{
    for (const QString &entry : protectedPaths) {
        const QString expanded = isAtOrUnder(entry, u"~") ? home + entry.mid(1) : entry;
        if (expanded.startsWith(u'/'))
            m_folders << normalizedPath(expanded);
    }
    m_folders.removeAll(u"/"_s);
}

std::optional<QString> Protection::deepProtectionReason(const QString &path, const QString &root) const
{
    if (auto sentence = protectionReason(path, root))
        return sentence;
    if (hasKeepMarkerInside(path))
        return keptByMarker();
    return std::nullopt;
}

std::optional<QString> Protection::protectionReason(const QString &path, const QString &root) const
{
    if (!m_folders.isEmpty()) {
        const QString item = normalizedPath(path);
        const auto overlaps = [&](const QString &folder) {
            return isAtOrUnder(item, folder) || isAtOrUnder(folder, item);
        };
        if (std::ranges::any_of(m_folders, overlaps))
            return u"You set this folder to never be cleaned (Settings)."_s;
    }
    if (hasKeepMarker(path, root))
        return keptByMarker();
    return std::nullopt;
}
