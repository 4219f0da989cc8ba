#include "model/WorktreeSnapshot.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"

QString unreadablePathReason()
{
    return u"Its path is not valid UTF-8, so Velk Zeduv did not ask Git about it"_s;
}

QString recordKeptForTrashReason(const QString &inTrash, PathSince atItsPath)
{
    if (atItsPath == PathSince::taken)
        return u"Its folder is in the Trash at %1, and another folder has taken its place, so the record was kept. "
               "Move that folder aside and put this one back from the Trash to use it again."_s.arg(inTrash);
    return u"Its folder is in the Trash at %1, so the record was kept. Put it back from there to use it again."_s.arg(
        inTrash);
}

bool WorktreeSnapshot::hasExactPath() const
{
    return isExactPath(path);
}

bool WorktreeSnapshot::isMergedAndPushed() const
{
    return !isMainCheckout && !isPrunable && pathExists && hasKnownGitState() && mergedInto && unpushedCommitCount == 0;
}

QList<DirtyEntry> WorktreeSnapshot::leftoverEntries() const
{
    return filtered(dirtyEntries, std::not_fn(&DirtyEntry::isFurniture));
}

std::optional<int> WorktreeSnapshot::cacheFolderCount() const
{
    if (!untrackedFileCount)
        return std::nullopt;
    return int(std::ranges::count(dirtyEntries, true, &DirtyEntry::isFurniture));
}
