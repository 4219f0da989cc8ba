#include "ui/disk/DiskItemView.h"

#include "ui/common/PlainText.h"

DiskItemView::DiskItemView(const DiskItemAction &onToggle, const HoverRowLook &look)
    : HoverRow([this, onToggle] { onToggle(QString(m_shown.item.id)); }, look)
{
}

void DiskItemView::display(DiskItemState state)
{
    if (state.fraction != m_shown.fraction || state.selectionDisabled != m_shown.selectionDisabled
        || state.item.fileCount != m_shown.item.fileCount)
        update();
    if (state.item.verdict != m_shown.item.verdict)
        setPlainToolTip(this, state.item.verdict.reason);
    m_shown = std::move(state);
    setAccessibleName(m_shown.item.title);
    setAccessibleDescription(m_shown.item.subtitle);
    setCheckable(m_shown.item.selectable);
    setChecked(m_shown.isSelected);
    fill();
}
