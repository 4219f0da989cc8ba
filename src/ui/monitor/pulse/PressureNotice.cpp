#include "ui/monitor/pulse/PressureNotice.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "model/SystemPressure.h"
#include "model/Wording.h"
#include "platform/Words.h"

namespace {

constexpr double busyCPU = 300;
constexpr double ownedShareLimit = 0.25;
constexpr double agentDrivenCPU = 120;
constexpr double agentDrivenShare = 0.35;
constexpr int groupsListed = 4;

QString groupText(const SystemPressure::Entry &group)
{
    const QString load = group.name + u' ' + formattedCPU(group.cpu);
    return group.via ? u"%1 (%2)"_s.arg(load, *group.via) : load;
}

} // namespace

std::optional<PressureNotice> pressureNotice(const std::optional<SystemPressure> &pressure, double ownedCPU)
{
    if (!pressure || pressure->totalCPU < busyCPU || ownedCPU >= ownedShareLimit * pressure->totalCPU)
        return std::nullopt;

    const bool isAgentDriven =
        pressure->agentDrivenCPU >= agentDrivenCPU || pressure->agentDrivenCPU / pressure->totalCPU >= agentDrivenShare;
    const QString total = formattedCPU(pressure->totalCPU);
    const QString headline = isAgentDriven
        ? u"Your Mac is busy, mostly with work your agents started (%1 agent-driven of %2 system-wide)"_s.arg(
              formattedCPU(pressure->agentDrivenCPU), total)
        : u"Your Mac is busy, but not because of your %1 (%2 system-wide, %3 yours)"_s.arg(
              Wording::pick(u"worktrees"_s, u"project copies"_s), total, formattedCPU(ownedCPU));
    return PressureNotice{.headline = platformWords(headline),
                          .detail = dotted(mapped(pressure->top.mid(0, groupsListed), groupText)),
                          .isAgentDriven = isAgentDriven};
}
