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

    const QString trash = volumeTrashFor(*item).value_or(m_homeTrash);
    if (auto made = makePrivateFolder(trash); !made)
        return Failure{made.error()};
    const auto name = moveUnderFreeName(
        *item, [&](const QString &name) { return renameWithoutReplacing(*item, trash + u'/' + name); });
    if (!name)
        return Failure{name.error()};
    // Nothing of ours records where it came from: the item alone is moved, and moved back.
    return TrashedItem{*item, trash + u'/' + *name, {}};
}

Result<> MacTrash::canMoveToTrash(const QString &path) const
{
    const auto item = trashableItem(path);
    if (!item)
        return Failure{item.error()};
    if (auto usable = canMakePrivateFolder(volumeTrashFor(*item).value_or(m_homeTrash)); !usable)
        return usable;
    return canLeaveItsFolder(*item);
}

std::optional<QString> MacTrash::volumeTrashFor(const QString &path) const
{
    const auto volume = foreignVolume(itemPathOf(path), m_homeTrash);
    return volume ? std::optional(QDir(*volume).filePath(u".Trashes/"_s + QString::number(::getuid()))) : std::nullopt;
}

Result<> MacTrash::putBack(const TrashedItem &item)
{
    return putBackItem(item);
}
