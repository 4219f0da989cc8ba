#pragma once

#include "app/AppCommands.h"
#include "model/AppSection.h"
#include "ui/common/Layout.h"
#include "ui/common/Menu.h"
#include "ui/common/StoreView.h"
#include "ui/monitor/MonitorSortOrder.h"
#include "ui/monitor/RuntimeQuickAction.h"

class Button;
class Label;
class MenuBarList;
class SmartScanNudge;
class UpdateCard;

/// All that the menu-bar panel holds. Where it gets less height than it asks for, its list gives way.
class MenuBarContentView : public StoreView
{
    Q_OBJECT

public:
    MenuBarContentView(AppState &state, const AppCommands &commands);

protected:
    void rebuild() override;

private:
    Stack header();
    Stack footer();
    MenuItems overflowItems() const;
    void reviewCleanup();
    void openMainWindow(AppSection section);
    /// Replaces the action that waited for confirmation, if one did.
    void askToConfirm(const RuntimeQuickAction &action);
    void dismissConfirmation();

    AppCommands m_commands;
    MonitorSortOrder m_sortOrder;
    Label *m_subtitle;
    UpdateCard *m_update;
    SmartScanNudge *m_nudge;
    MenuBarList *m_list;
    Label *m_staleLine;
    QWidget *m_staleCard;
    Stack m_confirmation = vStack(0);
    Button *m_pause;
    Button *m_resume;
};
