#include "platform/macos/MacTrash.h"

#include "base/Literals.h"
#include "platform/Rename.h"
#include "platform/TrashFolders.h"

#include <QDir>

#include <unistd.h>

Result<TrashedItem> MacTrash::moveToTrash(const QString &path)
{
    const auto item = trashableItem(path);
    if (!item)
        return Failure{item.error()};

    const auto volume = foreignVolume(*item, m_homeTrash);
    const QString trash = volume ? QDir(*volume).filePath(u".Trashes/"_s + QString::number(::getuid())) : m_homeTrash;
    if (auto made = makePrivateFolder(trash); !made)
        return Failure{made.error()};
    const auto name = moveUnderFreeName(
        *item, [&](const QString &name) { return renameWithoutReplacing(*item, trash + u'/' + name); });
    if (!name)
        return Failure{name.error()};
    // Nothing of ours records where it came from: the item alone is moved, and moved back.
    return TrashedItem{*item, trash + u'/' + *name, {}};
}

Result<> MacTrash::putBack(const TrashedItem &item)
{
    return putBackItem(item);
}
