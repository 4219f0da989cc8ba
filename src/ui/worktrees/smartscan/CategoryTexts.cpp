#include "ui/worktrees/smartscan/CategoryTexts.h"

#include "base/Literals.h"
#include "model/Wording.h"

CategoryTexts CategoryTexts::of(CleanupCategory category)
{
    switch (category) {
    case CleanupCategory::worktrees:
        return {u"arrow.triangle.branch"_s, Wording::pick(u"Finished worktrees"_s, u"Finished project copies"_s),
                Wording::pick(u"Worktrees"_s, u"Project copies"_s),
                u"Merged, pushed, clean and idle. The folder goes to the Trash, the branch stays."_s,
                u"moved to the Trash"_s};
    case CleanupCategory::disk:
        return {u"shippingbox"_s, u"Caches and scratch"_s, u"Caches"_s,
                u"node_modules, .next, target and agent scratch. They rebuild when needed."_s, u"moved to the Trash"_s};
    case CleanupCategory::servers:
        return {u"bolt.horizontal"_s, u"Left running"_s, u"Servers"_s,
                u"Dev servers and containers still running for work that is merged."_s, u"stopped"_s};
    case CleanupCategory::records:
        break;
    }
    return {u"link"_s, u"Broken records"_s, u"Records"_s,
            u"Git still lists folders that are gone. The list gets fixed."_s, u"fixed"_s};
}
