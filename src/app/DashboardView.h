#pragma once

#include "app/AppCommands.h"
#include "ui/common/PageWindow.h"

class CommandPalette;
class Label;
class PageStage;
class ScanningBanner;
class SidebarView;
struct PaletteDestination;

/// The main window: the sidebar beside one page, or the first-run view, and the command palette above them.
class DashboardView : public PageWindow
{
    Q_OBJECT

public:
    static constexpr QSize smallestSize{1100, 700};
    static constexpr QSize defaultSize{1280, 820};

    DashboardView(AppState &state, const AppCommands &commands, AppSection section);

    AppSection section() const { return m_section; }
    /// Brings up the section's page, made the first time and kept from then on.
    void showSection(AppSection section) override;

protected:
    void rebuild() override;

private:
    QWidget *makePage();
    void updatePalette();
    void navigate(const PaletteDestination &destination);

    Action m_showSettings;
    AppSection m_section;
    /// Nothing until the window first shows.
    std::optional<AppSection> m_stagedSection;
    SidebarView *m_sidebar;
    Label *m_title;
    PageStage *m_stage;
    QWidget *m_workingLayout;
    QWidget *m_firstRun;
    ScanningBanner *m_banner;
    QPointer<CommandPalette> m_palette;
};
