#include "model/WorktreeSnapshot.h"

#include "base/Lists.h"

bool WorktreeSnapshot::isMergedAndPushed() const
{
    return !isMainCheckout && !isPrunable && pathExists && hasKnownGitState() && mergedInto && unpushedCommitCount == 0;
}

QList<DirtyEntry> WorktreeSnapshot::leftoverEntries() const
{
    return filtered(dirtyEntries, std::not_fn(&DirtyEntry::isFurniture));
}
