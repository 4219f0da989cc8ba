#include "app/DashboardModel.h"

#include "base/Literals.h"
#include "model/Wording.h"
#include "store/AppState.h"

QString sectionTitle(const AppState &state, AppSection section)
{
    switch (section) {
    case AppSection::monitor:
        return u"Running"_s;
    case AppSection::worktrees:
        return state.settings().plainLanguage ? u"Project copies"_s : u"Worktrees"_s;
    case AppSection::disk:
        return u"Disk"_s;
    case AppSection::smartScan:
        break;
    }
    return u"Smart Scan"_s;
}

bool isScanning(const AppState &state)
{
    return state.fullScanInProgress() || state.guardedScanCount() > 0;
}

bool isFirstRun(const AppState &state)
{
    return state.lastRefresh() && state.projects().isEmpty() && !isScanning(state);
}

std::optional<QString> scanningNotice(const AppState &state, AppSection section)
{
    if (!isScanning(state) || section == AppSection::smartScan)
        return std::nullopt;
    if (state.lastRefresh())
        return u"Scanning. Showing the last good data."_s;
    return Wording::pick(u"Scanning your worktrees…"_s, u"Scanning your project copies…"_s);
}
