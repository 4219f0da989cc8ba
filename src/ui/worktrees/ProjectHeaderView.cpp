#include "ui/worktrees/ProjectHeaderView.h"

#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"
#include "ui/common/ActionPhase.h"
#include "ui/common/Label.h"
#include "ui/common/MenuButtons.h"
#include "ui/common/Surface.h"
#include "ui/worktrees/WorktreeMenus.h"
#include "ui/worktrees/WorktreeRowView.h"
#include "ui/worktrees/WorktreesModel.h"

namespace {

ActionsButton *projectActionsButton(MenuSource source)
{
    const ButtonLook look{.text = Font::regular(12),
                          .ink = {DS::gray, DS::inkSecondary, DS::ink},
                          .width = WorktreeRowView::actionWidth,
                          .height = ProjectHeaderView::lineHeight};
    auto *button = new ActionsButton({}, look, std::move(source), 200);
    button->setSymbol(u"ellipsis.circle"_s);
    button->setAccessibleName(u"Project actions"_s);
    return button;
}

} // namespace

ProjectHeaderView::ProjectHeaderView(const PageContext &context)
    : m_state(context.state),
      m_swatch(swatch(8, DS::clear, 2)),
      m_name(new Label(Font::semibold(12, DS::white(0.75)))),
      m_count(new Label(Font::regular(12, DS::gray).tabular(), Label::rigid)),
      m_badge(new Label(Font::regular(12, DS::rAmber), Label::rigid)),
      m_path(new Label(Font::regular(11, DS::white(0.35)).mono(), Label::elidingMiddle)),
      m_phase(new ActionPhaseIndicator),
      m_actions(projectActionsButton([this, presentConfirm = context.presentConfirm] {
          return projectMenuItems(m_state, m_project, presentConfirm);
      }))
{
    // The path ends where the sizes below end, and the button stands over the rows' buttons.
    const Stack trailing = hStack(WorktreeRowView::columnGap, {m_path, m_phase, m_actions});
    hStack(8, {m_swatch, m_name, m_count, m_badge, spacer(8), trailing})
        .padded(6, 0, WorktreeRowView::trailingInset, 0)
        .into(this);
    setFixedHeight(lineHeight);
}

void ProjectHeaderView::display(const WorktreeGroup &group)
{
    m_project = group.project;
    m_swatch->setFill(ProjectPalette::color(m_project.name));
    m_name->setText(projectDisplayName(m_project));
    m_count->setText(Wording::worktrees(group.positions.size()));
    m_badge->setTextOrHide(group.abandonedBadge);
    m_path->setText(abbreviatedPath(m_project.rootPath));

    const QString phase = m_state.guardedActionPhases().value(m_project.rootPath);
    m_phase->setPhase(phase.isEmpty() ? std::nullopt : std::optional(phase));
    m_actions->setAvailable(phase.isEmpty());
}
