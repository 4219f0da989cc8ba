#include "model/AppSection.h"

std::optional<AppSection> appSectionNamed(QStringView name)
{
    static constexpr std::pair<QStringView, AppSection> sections[] = {
        {u"smartScan", AppSection::smartScan},
        {u"monitor", AppSection::monitor},
        {u"worktrees", AppSection::worktrees},
        {u"disk", AppSection::disk},
    };
    for (const auto &[candidate, section] : sections) {
        if (candidate == name)
            return section;
    }
    return std::nullopt;
}
