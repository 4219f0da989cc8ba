#include "app/menubar/MenuBarContentView.h"

#include "app/DashboardModel.h"
#include "app/menubar/MenuBarList.h"
#include "app/menubar/SmartScanNudge.h"
#include "store/AppState.h"
#include "ui/common/BrandAssets.h"
#include "ui/common/Buttons.h"
#include "ui/common/Label.h"
#include "ui/common/MenuButtons.h"
#include "ui/monitor/InlineActionConfirm.h"
#include "ui/settings/UpdateCard.h"
#include "update/Updater.h"

namespace {

Button *wideButton(const QString &title, const Action &action)
{
    return new DSButton(title, action, {.fontSize = 12.5, .verticalPadding = 8, .fillsWidth = true});
}

/// The room goes with the item when that is hidden.
Stack withRoomBelow(int room, const StackItem &item)
{
    return padded(item, 0, 0, 0, room);
}

} // namespace

MenuBarContentView::MenuBarContentView(AppState &state, const AppCommands &commands)
    : StoreView(state),
      m_commands(commands),
      m_sortOrder(storedMonitorSortOrder(state.host().places)),
      m_subtitle(new Label(Font::regular(11.5, DS::gray))),
      m_update(new UpdateCard(state.updater(), UpdateCard::Style::popover)),
      m_nudge(new SmartScanNudge([this] { reviewCleanup(); })),
      m_list(new MenuBarList(state, [this](const RuntimeQuickAction &action) { askToConfirm(action); })),
      m_staleLine(new Label(Font::regular(11.5, DS::amberText), Label::wrapping)),
      m_staleCard(glassCard(vStack(0, {m_staleLine}).padded(12, 8), 10, DS::amber)),
      m_pause(mutationDisabled(state, wideButton({}, [&state] { state.pauseAllRunning(); }))),
      m_resume(mutationDisabled(state, wideButton(u"Resume all"_s, [&state] { state.resumeAllPaused(); })))
{
    vStack(0,
           {withRoomBelow(12, header()), withRoomBelow(14, m_update), withRoomBelow(14, m_nudge), stretched(m_list),
            gap(12), withRoomBelow(12, m_staleCard), withRoomBelow(12, m_confirmation),
            withRoomBelow(8, hStack(8, {stretched(m_pause), stretched(m_resume)})), footer()})
        .padded(14)
        .into(this);
}

void MenuBarContentView::rebuild()
{
    const MenuBarModel model = menuBarModel(state(), m_sortOrder);
    m_subtitle->setText(model.subtitle);
    m_update->setPrompt(state().updater().prompt());
    m_nudge->setPlan(state().cleanupPlan());
    m_list->display(model);
    m_staleLine->setText(model.staleLine);
    m_staleCard->setVisible(!model.staleLine.isEmpty());

    const bool isBusy = !state().runtimeActionScopes().isEmpty();
    m_pause->setTitle(u"Pause all (%1)"_s.arg(model.runningCount));
    m_pause->setBusy(isBusy, u"Pausing…"_s);
    m_pause->setVisible(model.runningCount > 0);
    m_resume->setBusy(isBusy, u"Resuming…"_s);
    m_resume->setVisible(model.hasOwnedPauses);
}

Stack MenuBarContentView::header()
{
    auto *overflow = new PillMenu({},
                                  {.text = Font::semibold(12),
                                   .ink = {DS::gray, DS::ink},
                                   .fill = {DS::panelRaised, DS::buttonHover},
                                   .width = 28,
                                   .height = 28},
                                  [this] { return overflowItems(); });
    overflow->setSymbol(u"ellipsis"_s);
    overflow->setAccessibleName(u"More"_s);
    const Stack titles = vStack(1, {new Label(u"Velk Zeduv"_s, Font::semibold(13.5)), m_subtitle});
    return hStack(10, {new AppMark(28), stretched(titles), overflow});
}

Stack MenuBarContentView::footer()
{
    return hStack(8,
                  {stretched(wideButton(u"Running"_s, [this] { openMainWindow(AppSection::monitor); })),
                   stretched(wideButton(u"Open Velk Zeduv"_s, [this] { openMainWindow(AppSection::smartScan); }))});
}

MenuItems MenuBarContentView::overflowItems() const
{
    return {{.title = u"Rescan Now"_s,
             .action = [this] { state().refresh(); },
             .enabled = !isScanning(state()) && !state().isMutationInProgress()},
            {.title = u"Check for Updates…"_s,
             .action = m_commands.checkForUpdates,
             .enabled = !state().updater().prompt()},
            {.title = u"Settings…"_s, .action = m_commands.showSettings, .separatorBefore = true},
            {.title = u"Quit Velk Zeduv"_s, .action = m_commands.quit, .separatorBefore = true}};
}

void MenuBarContentView::reviewCleanup()
{
    state().showSmartScanResults();
    openMainWindow(AppSection::smartScan);
}

void MenuBarContentView::openMainWindow(AppSection section)
{
    state().pendingDashboardFilter.set(section);
    m_commands.showMainWindow();
}

void MenuBarContentView::askToConfirm(const RuntimeQuickAction &action)
{
    dismissConfirmation();
    auto *card = new InlineActionConfirm(state(), action, [this] { dismissConfirmation(); });
    m_confirmation.add(card);
    card->show();
    card->setFocus();
}

void MenuBarContentView::dismissConfirmation()
{
    m_confirmation.clear();
}
