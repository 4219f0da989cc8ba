#include "app/DashboardView.h"

#include "app/AppMenu.h"
#include "app/DashboardModel.h"
#include "app/FirstRunView.h"
#include "app/PageStage.h"
#include "app/ScanningBanner.h"
#include "app/SidebarView.h"
#include "app/palette/CommandPalette.h"
#include "base/Literals.h"
#include "store/AppState.h"
#include "ui/common/Label.h"
#include "ui/common/Layout.h"
#include "ui/disk/DiskScreen.h"
#include "ui/monitor/MonitorScreen.h"
#include "ui/worktrees/WorktreesScreen.h"
#include "ui/worktrees/smartscan/SmartScanScreen.h"

#include <QScreen>
#include <QShortcut>

DashboardView::DashboardView(AppState &state, const AppCommands &commands, AppSection section)
    : PageWindow(state),
      m_showSettings(commands.showSettings),
      m_section(section),
      m_sidebar(new SidebarView(pageContext(), commands.showSettings)),
      m_title(new Label(Font::semibold(15, DS::white(0.42)))),
      m_stage(new PageStage),
      m_workingLayout(new QWidget),
      m_firstRun(new FirstRunView(state))
{
    setWindowTitle(u"Velk Zeduv"_s);
    setMinimumSize(smallestSize);
    resize(defaultSize.boundedTo(screen()->availableSize()));

    QWidget *menuButton = appMenuButton(appMenuItems(state, commands));
    menuButton->setParent(this);
    menuButton->adjustSize();
    menuButton->move(SidebarView::inset, (SidebarView::headerHeight - menuButton->height()) / 2);

    QWidget *header = fixedHeight(SidebarView::headerHeight, hStack(0, {m_title}).padded(24, 0));
    hStack(0, {m_sidebar, stretched(vStack(0, {header, stretched(m_stage)}))}).into(m_workingLayout);
    m_banner = new ScanningBanner(m_workingLayout);
    m_firstRun->hide();
    vStack(0, {stretched(m_workingLayout), stretched(m_firstRun)}).into(this);
    menuButton->raise();

    new QShortcut(Qt::CTRL | Qt::Key_F, this, this, [&state] { state.showsCommandPalette.set(true); });
    // Or else the first button would have the focus unseen, and a stray Space would press it.
    setFocus();
}

void DashboardView::showSection(AppSection section)
{
    m_section = section;
    refreshView();
}

void DashboardView::rebuild()
{
    if (const std::optional<AppSection> requested = state().pendingDashboardFilter()) {
        m_section = *requested;
        state().pendingDashboardFilter.set({});
    }
    m_workingLayout->setVisible(!isFirstRun(state()));
    m_firstRun->setVisible(isFirstRun(state()));
    if (std::exchange(m_stagedSection, m_section) != m_section)
        m_stage->showPage(m_section, [this] { return makePage(); });
    m_sidebar->setSection(m_section);
    m_title->setText(sectionTitle(state(), m_section));
    m_banner->setNotice(scanningNotice(state(), m_section));
    updatePalette();
    PageWindow::rebuild();
}

QWidget *DashboardView::makePage()
{
    switch (m_section) {
    case AppSection::monitor:
        return new MonitorScreen(pageContext());
    case AppSection::worktrees:
        return new WorktreesScreen(pageContext());
    case AppSection::disk:
        return new DiskScreen(pageContext());
    case AppSection::smartScan:
        break;
    }
    return new SmartScanScreen(pageContext());
}

void DashboardView::updatePalette()
{
    if (state().showsCommandPalette() == !m_palette.isNull())
        return;
    if (m_palette)
        return std::exchange(m_palette, nullptr)->dismiss();
    const auto close = [this] {
        state().showsCommandPalette.set(false);
        updatePalette();
    };
    m_palette = new CommandPalette(state(),
                                   {.onNavigate = std::bind_front(&DashboardView::navigate, this),
                                    .showSettings = m_showSettings,
                                    .onClose = close});
    m_palette->present(this);
}

void DashboardView::navigate(const PaletteDestination &destination)
{
    if (destination.section && destination.search)
        state().pendingSearch.set(AppState::PendingSearch{*destination.section, *destination.search});
    if (destination.project)
        projectFilter().set(destination.project);
    showSection(destination.section.value_or(m_section == AppSection::smartScan ? AppSection::monitor : m_section));
}
