#include "ui/worktrees/WorktreeRowView.h"

#include "store/AppState.h"
#include "ui/common/ActionPhase.h"
#include "ui/common/Label.h"
#include "ui/common/MenuButtons.h"
#include "ui/common/PlainText.h"
#include "ui/monitor/RowTags.h"
#include "ui/worktrees/DiskFacts.h"
#include "ui/worktrees/WorktreeMenus.h"
#include "ui/worktrees/WorktreeRowModel.h"

WorktreeRowView::WorktreeRowView(const PageContext &context)
    : m_state(context.state),
      m_dot(new StatusDot({})),
      m_name(new Label(Font::medium(13.5).tracked(-0.07))),
      m_ports(new PortTags(m_state, 10)),
      m_status(new Label(Font::regular(12), {.lines = 2})),
      m_sync(new Label(Font::regular(11.5, DS::gray).mono(), {.minimumScale = 0.8})),
      m_activity(new Label(Font::regular(12, DS::gray))),
      m_size(new Label(Font::regular(12, DS::white(0.55)).tabular(), Label::trailing)),
      m_phase(new ActionPhaseGlyph)
{
    const MenuSource menu = [this, presentConfirm = context.presentConfirm] {
        return worktreeMenuItems(m_state, m_row, presentConfirm);
    };
    m_actions = ellipsisButton(menu);
    setContextMenu(this, menu);

    hStack(columnGap,
           {padded(m_dot, 10, 0, 10, 0), stretched(hStack(10, {m_name, m_ports})), fixedWidth(statusWidth, m_status),
            fixedWidth(64, m_sync), fixedWidth(84, m_activity), fixedWidth(70, m_size), m_phase, m_actions})
        .padded(12, 0, trailingInset, 0)
        .into(this);
    setFixedHeight(lineHeight);
}

void WorktreeRowView::display(const WorkspaceRow &row, const DiskFacts &disk, const std::optional<TrashCheck> &check)
{
    m_row = row;
    const WorktreeRowModel model = worktreeRowModel(row, disk.size(row.path()), disk.insight(row.path()), check);
    m_dot->setDotStyle(model.dot);
    m_name->setText(row.displayName());
    m_name->setColor(model.kind == WorktreeKind::stale ? DS::white(0.6) : DS::textPrimary);
    m_ports->setEntries(rowPortTags(row, m_state));
    m_status->setText(model.statusText);
    m_status->setColor(model.statusColor);
    m_sync->setText(model.syncText);
    m_activity->setText(model.activityText);
    m_size->setText(model.sizeText);
    // A status that had to be cut is read in full where the pointer rests, never as another sentence.
    setPlainToolTip(this,
                    m_status->showsAllIn(statusWidth) ? model.helpText : model.statusText + u'\n' + model.helpText);
    setAccessibleName(row.displayName() + u", "_s + model.statusText);

    const std::optional<QString> phase = m_state.activePhase(row);
    m_phase->setPhase(phase);
    m_actions->setAvailable(!phase);
}
