#include "app/menubar/MenuBarLabel.h"

#include "app/menubar/SmartScanNudge.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "store/AppState.h"

namespace {

MenuBarLabel plainLabel(const QString &figure)
{
    const QString name = u"Velk Zeduv"_s;
    return {.figure = figure, .toolTip = name, .accessibleName = name};
}

MenuBarLabel cleanupLabel(const CleanupPlan &plan)
{
    if (plan.items.isEmpty())
        return plainLabel({});
    const QString figure = cleanupFigure(plan);
    const QString count = QString::number(plan.items.size());
    const QString things = counted(plan.items.size(), u"thing"_s) + u" ready to clean"_s;
    return {.figure = figure,
            .toolTip = figure == count ? things : figure + u" ready to clean"_s,
            .accessibleName = u"Velk Zeduv: "_s + things};
}

} // namespace

MenuBarLabel menuBarLabelContent(const AppState &state)
{
    const QString &mode = state.settings().menuBarDisplay;
    if (mode == u"icon")
        return plainLabel({});
    if (mode == u"cpu")
        return plainLabel(formattedCPU(state.totalOwnedCPU()));
    if (mode == u"memory")
        return plainLabel(formattedMemory(state.totalOwnedMemory()));
    if (mode == u"cleanup" || mode == u"suggestions")
        return cleanupLabel(state.cleanupPlan());
    return plainLabel(QString::number(state.runningRowCount()));
}
