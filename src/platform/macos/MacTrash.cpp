#include "platform/macos/MacTrash.h"

#include "base/Literals.h"
#include "platform/Rename.h"
#include "platform/TrashFolders.h"

#include <QDir>

#include <unistd.h>

Result<> MacTrash::moveToTrash(const QString &path)
{
    const auto item = trashableItem(path);
    if (!item)
        return Failure{item.error()};

    const auto volume = foreignVolume(*item, m_homeTrash);
    const QString trash = volume ? QDir(*volume).filePath(u".Trashes/"_s + QString::number(::getuid())) : m_homeTrash;
    if (auto made = makePrivateFolder(trash); !made)
        return made;
    return moveUnderFreeName(*item,
                             [&](const QString &name) { return renameWithoutReplacing(*item, trash + u'/' + name); });
}
