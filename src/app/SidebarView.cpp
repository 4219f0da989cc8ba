#include "app/SidebarView.h"

#include "app/DashboardModel.h"
#include "app/SidebarList.h"
#include "base/Literals.h"
#include "base/Overloaded.h"
#include "platform/Words.h"
#include "store/AppState.h"
#include "ui/common/Buttons.h"
#include "ui/common/Label.h"
#include "ui/common/Layout.h"
#include "ui/common/ScrollPage.h"
#include "ui/common/Spinner.h"
#include "ui/common/Surface.h"
#include "ui/settings/SidebarUpdateSlot.h"

#include <QPainter>
#include <QScrollBar>

namespace {

constexpr int sidebarWidth = 220;

ButtonLook toggleLook()
{
    return {.text = Font::regular(12, DS::white(0.4)),
            .ink = {.hovered = DS::white(0.6)},
            .radius = SidebarRow::cornerRadius,
            .horizontalPadding = 38,
            .height = 26,
            .fillsWidth = true,
            .alignment = Qt::AlignLeft};
}

/// Shows while the lists run on beneath the footer, which would otherwise read as more of their rows.
QWidget *overflowLine(const ScrollPage *lists)
{
    Surface *line = divider(DS::clear);
    QObject::connect(lists->verticalScrollBar(), &QScrollBar::rangeChanged, line,
                     [line](int, int hidden) { line->setFill(hidden > 0 ? DS::line : DS::clear); });
    return line;
}

} // namespace

SidebarView::SidebarView(const PageContext &context, const Action &showSettings)
    : StoreView(context.state), m_context(context)
{
    m_sections = new SidebarList(SidebarRow::regular, [this](const SidebarRowModel &row) { select(row); });
    m_projectsBlock = projectsBlock();
    auto *lists = new ScrollPage(vStack(2, {m_sections, m_projectsBlock}).padded(inset, 0));
    lists->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_updateSlot = new SidebarUpdateSlot(state().updater());
    vStack(0,
           {gap(headerHeight), stretched(lists), overflowLine(lists), gap(6), padded(m_updateSlot, inset, 0, inset, 8),
            footer(showSettings)})
        .into(this);
    setFixedWidth(sidebarWidth);
    connect(&context.projectFilter, &ProjectFilter::changed, this, &StoreView::refreshView);
}

void SidebarView::setSection(AppSection section)
{
    if (std::exchange(m_section, section) != section)
        refreshView();
}

void SidebarView::rebuild()
{
    const std::optional<QString> &filter = m_context.projectFilter.name();
    const SidebarModel model = sidebarModel(state(), {m_section, filter, m_showsAllProjects});
    m_sections->setRows(model.sections);
    m_projects->setRows(model.projects);
    m_projectsBlock->setVisible(!model.projects.isEmpty());
    m_showAll->setVisible(filter.has_value());
    m_toggle->setTitle(model.toggleTitle);
    m_toggle->setVisible(!model.toggleTitle.isEmpty());
    m_updateSlot->refresh();
    m_version->setText(model.version);
    m_spinner->setVisible(isScanning(state()));
    m_scanAge->setTextOrHide(model.scanAge);
}

void SidebarView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), DS::sidebarFill);
    painter.fillRect(width() - 1, 0, 1, height(), DS::line);
}

QWidget *SidebarView::projectsBlock()
{
    m_showAll =
        plainButton(u"Show all"_s, Font::medium(11, DS::accentText), [this] { m_context.projectFilter.set({}); });
    m_projects = new SidebarList(SidebarRow::compact, [this](const SidebarRowModel &row) { select(row); });
    m_toggle = new Button({}, toggleLook(), [this] {
        m_showsAllProjects = !m_showsAllProjects;
        refreshView();
    });
    const Stack header = hStack(0, {new Label(u"Projects"_s, Font::medium(12, DS::white(0.42))), spacer(), m_showAll});
    return vStack(2, {header.padded(inset, 20, inset, 6), m_projects, m_toggle}).widget();
}

Stack SidebarView::footer(const Action &showSettings)
{
    const TextStyle faint = Font::regular(11, DS::white(0.32));
    m_version = new Label(faint);
    m_spinner = new Spinner(Spinner::mini, DS::gray);
    m_scanAge = new Label(faint, Label::rigid);
    const auto search = [this] { state().showsCommandPalette.set(true); };
    return vStack(2,
                  {new FooterRow(u"magnifyingglass"_s, u"Search"_s, platformWords(u"⌘K"_s), search),
                   new FooterRow(u"gearshape"_s, u"Settings"_s, platformWords(u"⌘,"_s), showSettings),
                   hStack(6, {m_version, m_spinner, m_scanAge}).padded(inset, 8, inset, 0)})
        .padded(inset, 0, inset, 16);
}

void SidebarView::select(const SidebarRowModel &row)
{
    std::visit(Overloaded{[this](AppSection section) { m_context.onNavigate(section); },
                          [this](const QString &project) { toggleProjectFilter(project); }},
               row.target);
}

void SidebarView::toggleProjectFilter(const QString &name)
{
    if (m_context.projectFilter.name() == name)
        return m_context.projectFilter.set({});
    m_context.projectFilter.set(name);
    // Smart Scan knows no filter.
    if (m_section == AppSection::smartScan)
        m_context.onNavigate(AppSection::worktrees);
}
