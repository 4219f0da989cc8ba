#include "app/palette/PaletteRow.h"

#include "app/palette/PaletteResult.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "model/Wording.h"
#include "ui/common/Painting.h"
#include "ui/common/PlainText.h"
#include "ui/common/Symbols.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QToolTip>

namespace {

constexpr int sidePadding = 10;
constexpr int spacing = 12;
constexpr int iconSide = 18;
constexpr int markSide = 8;

QColor stateColor(const WorkspaceRow &row)
{
    if (row.exceedsThresholds())
        return DS::rRed;
    if (row.runtime.activeRuntimeCount() > 0)
        return DS::rGreen;
    return row.worktree && row.worktree->mergedInto && !row.worktree->isMainCheckout ? DS::rBlue : DS::white(0.3);
}

PaletteRowModel modelOf(const WorkspaceRow &row)
{
    const bool isRunning = row.runtime.activeRuntimeCount() > 0;
    return {.markColor = stateColor(row),
            .markRadius = capsule,
            .title = row.displayName(),
            .subtitle = dotted({row.project.name, row.gitStatusLine()}),
            .trailing = isRunning ? formattedMemory(row.runtime.totalResidentMemoryBytes()) : QString(),
            .trailingStyle = Font::regular(11, DS::white(0.4)).tabular()};
}

PaletteRowModel modelOf(const ProjectSnapshot &project)
{
    return {.markColor = ProjectPalette::color(project.name),
            .markRadius = 2,
            .title = projectDisplayName(project),
            .subtitle = dotted({Wording::worktrees(project.worktrees.size()), abbreviatedPath(project.rootPath)}),
            .trailing = u"filter"_s,
            .trailingStyle = Font::regular(11, DS::white(0.35))};
}

PaletteRowModel modelOf(const PaletteDiskItem &item)
{
    return {.symbol = u"internaldrive"_s,
            .title = item.title,
            .titleStyle = Font::medium(12.5, DS::textPrimary).mono(),
            .subtitle = item.subtitle,
            .trailing = formattedMemory(item.bytes),
            .trailingStyle = Font::medium(11, DS::white(0.55)).tabular()};
}

PaletteRowModel modelOf(const PaletteAction &action)
{
    return {.symbol = action.icon, .title = action.title};
}

const TextStyle &subtitleStyle()
{
    static const TextStyle style = Font::regular(11, DS::white(0.45));
    return style;
}

const TextStyle &returnStyle()
{
    static const TextStyle style = Font::semibold(11, DS::white(0.5));
    return style;
}

const QString returnMark = u"↵"_s;

/// Takes the width of a text at the right out of the room.
void leaveRoomFor(QRect &room, const QString &text, const TextStyle &style)
{
    if (!text.isEmpty())
        room.setWidth(room.width() - textWidth(text, style) - spacing);
}

/// Draws the text at the right of the room, and takes its width out of the room.
void drawTrailing(QPainter &painter, QRect &room, const QString &text, const TextStyle &style)
{
    if (text.isEmpty())
        return;
    drawText(painter, room, text, style, Qt::AlignRight);
    leaveRoomFor(room, text, style);
}

} // namespace

PaletteRowModel PaletteRowModel::of(const PaletteResult &result)
{
    return std::visit([](const auto &subject) { return modelOf(subject); }, result.subject);
}

PaletteRow::PaletteRow() : Control({}, {.shrinksWhenPressed = false, .hoverFades = false})
{
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(rowHeight);
}

void PaletteRow::display(const PaletteRowModel &model)
{
    if (model == m_model)
        return;
    m_model = model;
    setAccessibleName(model.title);
    setAccessibleDescription(dotted({model.subtitle, model.trailing}));
    update();
}

void PaletteRow::setSelected(bool isSelected)
{
    if (std::exchange(m_isSelected, isSelected) != isSelected)
        update();
}

QRect PaletteRow::textRoom() const
{
    QRect room = rect().adjusted(sidePadding + iconSide + spacing, 0, -sidePadding, 0);
    if (m_isSelected)
        leaveRoomFor(room, returnMark, returnStyle());
    leaveRoomFor(room, m_model.trailing, m_model.trailingStyle);
    return room;
}

bool PaletteRow::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return Control::event(event);
    // A branch or a path may be longer than the row: what was cut is read in full where the pointer rests.
    const int width = textRoom().width();
    const auto isCut = [&](const QString &text, const TextStyle &style) { return textWidth(text, style) > width; };
    QStringList cut;
    if (isCut(m_model.title, m_model.titleStyle))
        cut << m_model.title;
    if (isCut(m_model.subtitle, subtitleStyle()))
        cut << m_model.subtitle;
    if (cut.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), toolTipMarkup(cut.join(u'\n')), this, rect());
    return true;
}

void PaletteRow::paint(QPainter &painter)
{
    QRect room = rect().adjusted(sidePadding + iconSide + spacing, 0, -sidePadding, 0);
    if (m_isSelected) {
        fillRounded(painter, rect(), 7, DS::white(0.12));
        drawTrailing(painter, room, returnMark, returnStyle());
    }
    drawTrailing(painter, room, m_model.trailing, m_model.trailingStyle);

    const QRectF icon(sidePadding, 0, iconSide, height());
    if (m_model.symbol.isEmpty())
        fillRounded(painter, centeredSquare(icon, markSide), m_model.markRadius, m_model.markColor);
    else
        drawSymbol(painter, icon, m_model.symbol, Font::medium(12, DS::white(0.6)));

    const int titleHeight = m_model.titleStyle.lineHeight();
    const int subtitleHeight = m_model.subtitle.isEmpty() ? 0 : 1 + subtitleStyle().lineHeight();
    const int top = (height() - titleHeight - subtitleHeight) / 2;
    drawText(painter, QRect(room.x(), top, room.width(), titleHeight), m_model.title, m_model.titleStyle);
    drawText(painter, QRect(room.x(), top + titleHeight, room.width(), subtitleHeight), m_model.subtitle,
             subtitleStyle());
}

void PaletteRow::mouseMoveEvent(QMouseEvent *event)
{
    Control::mouseMoveEvent(event);
    if (onPointer)
        onPointer(event->globalPosition().toPoint());
}
