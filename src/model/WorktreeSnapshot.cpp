#include "model/WorktreeSnapshot.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"

QString unreadablePathReason()
{
    return u"Its path is not valid UTF-8, so Velk Zeduv did not ask Git about it"_s;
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
