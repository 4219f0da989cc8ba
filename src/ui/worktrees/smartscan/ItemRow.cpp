#include "ui/worktrees/smartscan/ItemRow.h"

#include "base/Text.h"
#include "model/Formatters.h"
#include "platform/Desktop.h"
#include "platform/Words.h"
#include "store/AppState.h"
#include "ui/common/Label.h"
#include "ui/common/Menu.h"
#include "ui/common/PlainText.h"
#include "ui/common/Toggles.h"
#include "ui/worktrees/ReadableSize.h"
#include "ui/worktrees/smartscan/StageParts.h"

namespace {

QString sizeOf(const CleanupPlanItem &item)
{
    if (item.bytes > 0)
        return readableSize(item.bytes);
    return item.memoryBytes > 0 ? formattedMemory(item.memoryBytes) + u" RAM"_s : QString();
}

} // namespace

ItemRow::ItemRow(AppState &state)
    : HoverRow([this] { toggleItem(); }, {.hoverFill = DS::hovered}),
      m_state(state),
      m_checkbox(new StudioCheckbox({}, 14)),
      m_title(new Label(Font::medium(12.5), Label::elidingMiddle)),
      m_detail(new Label(Font::regular(11.5))),
      m_size(new Label(Font::regular(12).tabular(), Label::rigid))
{
    const Stack content = hStack(10, {m_checkbox, stretched(vStack(1, {m_title, m_detail})), gap(10), m_size});
    vStack(0, {rowDivider(itemRowInset), stretched(content.padded(itemRowInset, 0, 42, 0))}).into(this);
    setFixedHeight(rowHeight);
    setCheckable(true);
    setContextMenu(this, [this] {
        return MenuItems{{.title = platformWords(u"Show in Finder"_s),
                          .action = [&state = m_state, path = m_path] { state.desktop().reveal(path); }}};
    });
}

void ItemRow::display(const CleanupPlanItem &item, Pick pick)
{
    m_id = item.id;
    m_pick = pick;
    if (std::exchange(m_path, item.path) != item.path)
        setPlainToolTip(this, abbreviatedPath(item.path));
    setAccessibleName(item.title);
    setChecked(pick == Pick::picked);

    m_checkbox->setOn(pick == Pick::picked);
    m_checkbox->setEnabled(pick != Pick::categorySkipped);
    m_title->setText(item.title);
    m_detail->setText(dotted({item.project, item.reason}));
    m_size->setText(sizeOf(item));

    const qreal opacity = pick == Pick::categorySkipped ? 0.5 : 1;
    m_title->setColor(DS::faded(DS::ink, opacity));
    m_detail->setColor(DS::faded(DS::grayFaint, opacity));
    m_size->setColor(DS::faded(DS::gray, opacity));
}

void ItemRow::toggleItem()
{
    if (m_pick == Pick::categorySkipped)
        return;
    m_state.smartScanExcluded.edit([this](QSet<QString> &excluded) {
        if (!excluded.remove(m_id))
            excluded << m_id;
    });
}
