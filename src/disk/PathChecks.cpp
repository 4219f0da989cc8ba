#include "disk/PathChecks.h"

#include "base/Files.h"
#include "base/Paths.h"
#include "disk/Markers.h"
#include "platform/FileStatus.h"

#include <algorithm>

namespace DiskReclaimScanner {

namespace {

bool isBelow(const QString &path, const QString &root)
{
    return path != root && isAtOrUnder(path, root);
}

} // namespace

bool isSafeDescendant(const QString &path, const QString &root)
{
    const QString item = standardizedPath(path);
    const QString top = standardizedPath(root);
    const auto topIdentity = fileIdentity(top);
    if (!isBelow(item, top) || !topIdentity || !topIdentity->isFolder())
        return false;

    for (QString step = item; step != top; step = parentPath(step)) {
        const auto identity = fileIdentity(step);
        if (!identity || identity->isLink())
            return false;
    }
    return true;
}

bool hasRepositoryMetadata(const QString &folder)
{
    return std::ranges::any_of(repositoryMarkerNames, [&](std::string_view name) {
        return entryExists(folder + u'/' + QLatin1StringView(name.data()));
    });
}

bool hasNestedRepositoryAncestor(const QString &path, const QString &root)
{
    for (QString folder = parentPath(path); isBelow(folder, root); folder = parentPath(folder)) {
        if (hasRepositoryMetadata(folder))
            return true;
    }
    return false;
}

QString relativeToRoot(const QString &path, const QString &root)
{
    return path.mid(root.endsWith(u'/') ? root.size() : root.size() + 1);
}

} // namespace DiskReclaimScanner
