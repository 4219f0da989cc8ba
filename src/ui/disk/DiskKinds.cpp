#include "ui/disk/DiskKinds.h"

#include "base/Literals.h"
#include "ui/common/Tokens.h"

#include <algorithm>

const PerDiskKind<KindMeta> &kindMeta()
{
    static const PerDiskKind<KindMeta> table{{{
        {DiskKind::cache, u"caches"_s, u"Build caches"_s, u"regenerable"_s, u"in build caches"_s, DS::white(0.85),
         DiskFilter::caches},
        {DiskKind::space, u"spaces"_s, u"Agent workspaces"_s, u"scratch by design"_s, u"in agent workspaces"_s,
         DS::accent, DiskFilter::agentSpaces},
        {DiskKind::artifact, u"artifacts"_s, u"Artifacts"_s, u"untracked only"_s, u"in generated artifacts"_s,
         DS::white(0.55), DiskFilter::artifacts},
        {DiskKind::version, u"versions"_s, u"Older versions"_s, u"newest sibling kept"_s,
         u"in older versions. The newest copy is always kept"_s, DS::white(0.38), DiskFilter::versions},
        {DiskKind::tool, u"tools"_s, u"AI tools & caches"_s, u"outside your projects"_s,
         u"in AI tool storage outside your projects"_s, DS::white(0.25), DiskFilter::tools},
    }}};
    return table;
}

std::optional<DiskFilter> diskFilterNamed(const QString &id)
{
    const auto meta = std::ranges::find(kindMeta(), id, &KindMeta::id);
    return meta == kindMeta().end() ? std::nullopt : std::optional(meta->filter);
}
