#include "ui/disk/DiskRowView.h"

#include "model/Formatters.h"
#include "ui/common/Label.h"
#include "ui/common/MenuButtons.h"
#include "ui/common/Symbols.h"
#include "ui/disk/DiskMenus.h"
#include "ui/disk/DiskStatusPill.h"

namespace {

constexpr quint64 emphasizedBytes = quint64(1) << 30;

} // namespace

DiskRowView::DiskRowView(AppState &state, const DiskItemAction &onToggle, const DiskItemAction &onTrash)
    : DiskItemView(onToggle, {}),
      m_title(new Label(Font::medium(12.5, DS::textPrimary).mono(), Label::elidingMiddle)),
      m_subtitle(new Label(Font::regular(11.5, DS::white(0.4)), Label::elidingMiddle)),
      m_pill(new DiskStatusPill),
      m_size(new Label(Font::semibold(12.5).tabular(), Label::trailing)),
      m_menu(ellipsisButton(
          [this, &state, onTrash] {
              return diskRowMenu(state, shown().item, std::bind_front(onTrash, shown().item.id));
          },
          13, 220))
{
    m_size->setFixedWidth(96);
    const Stack texts = hStack(10, {m_title, m_subtitle}).aligned(Qt::AlignBaseline);
    hStack(spacing, {stretched(texts), m_pill, m_size, m_menu})
        .padded(inset + markWidth + spacing, 0, 14, 0)
        .into(this);
    setFixedHeight(rowHeight);
}

void DiskRowView::fill()
{
    const DiskPageItem &item = shown().item;
    m_title->setText(item.title);
    m_subtitle->setText(item.subtitle);
    m_pill->display(item.verdict);
    m_size->setText(formattedMemory(item.bytes));
    m_size->setColor(item.bytes >= emphasizedBytes ? DS::textPrimary : DS::white(0.75));
    m_menu->refreshMenu();
    const QColor tint = DS::faded(DS::rBlue, 0.08);
    setLook(shown().isSelected ? HoverRowLook{.fill = tint, .hoverFill = tint} : HoverRowLook());
}

void DiskRowView::paint(QPainter &painter)
{
    DiskItemView::paint(painter);
    if (const qreal length = width() * shown().fraction; length >= 1) {
        QLinearGradient sizeBar(0, 0, length, 0);
        sizeBar.setStops({{0, DS::white(0.03)}, {1, DS::clear}});
        fillWithinCard(painter, this, 0, sizeBar);
    }
    paintMark(painter);
}

void DiskRowView::paintMark(QPainter &painter) const
{
    const QRectF mark = centeredSquare(QRectF(inset, 0, markWidth, height()), 16);
    painter.setOpacity(shown().markOpacity());
    if (!shown().item.selectable)
        return drawSymbol(painter, mark, u"info.circle"_s, Font::regular(13, DS::white(0.35)));
    if (!shown().isSelected)
        return strokeRounded(painter, mark, capsule, DS::white(0.3), 1.5);
    fillRounded(painter, mark, capsule, QColor(62, 111, 224));
    drawSymbol(painter, mark, u"checkmark"_s, Font::bold(9, DS::white()));
}
