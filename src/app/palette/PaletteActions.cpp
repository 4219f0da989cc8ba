#include "app/palette/PaletteActions.h"

#include "app/DashboardModel.h"
#include "model/Wording.h"
#include "store/AppState.h"

QList<PaletteAction> paletteActions(AppState &state, const PaletteHost &host)
{
    const auto goTo = [&host](AppSection section) {
        return [navigate = host.onNavigate, section] { navigate({.section = section}); };
    };
    const auto scan = [&state, showSmartScan = goTo(AppSection::smartScan)] {
        state.startSmartScan();
        showSmartScan();
    };
    QList<PaletteAction> actions = {
        {u"smartscan"_s, u"Go to Smart Scan"_s, u"sparkles"_s, goTo(AppSection::smartScan)},
        {u"scan"_s, u"Scan now"_s, u"sparkle.magnifyingglass"_s, scan},
        {u"monitor"_s, u"Go to Running"_s, u"waveform.path.ecg"_s, goTo(AppSection::monitor)},
        {u"disk"_s, u"Go to Disk"_s, u"internaldrive"_s, goTo(AppSection::disk)},
        {u"worktrees"_s, u"Go to "_s + sectionTitle(state, AppSection::worktrees), u"arrow.triangle.branch"_s,
         goTo(AppSection::worktrees)},
        {u"settings"_s, u"Open Settings"_s, u"gearshape"_s, host.showSettings},
    };
    if (state.isMutationInProgress())
        return actions;

    const QString noun = Wording::pick(u"worktrees"_s, u"project copies"_s);
    if (!isScanning(state))
        actions.append({u"rescan"_s, u"Rescan now"_s, u"arrow.clockwise"_s, [&state] { state.refresh(); }});
    if (const int running = state.runningRowCount(); running > 0) {
        actions.append({u"pause-all"_s, u"Pause all running %1 (%2)"_s.arg(noun, QString::number(running)),
                        u"pause.circle"_s, [&state] { state.pauseAllRunning(); }});
    }
    if (!state.pauseRegistry().isEmpty()) {
        actions.append(
            {u"resume-all"_s, u"Resume paused "_s + noun, u"play.circle"_s, [&state] { state.resumeAllPaused(); }});
    }
    return actions;
}
