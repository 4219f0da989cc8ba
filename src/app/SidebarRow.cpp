#include "app/SidebarRow.h"

#include "base/Literals.h"
#include "ui/common/Painting.h"
#include "ui/common/PlainText.h"
#include "ui/common/Symbols.h"
#include "ui/common/TextStyle.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int spacing = 10;
constexpr int iconWidth = 18;
constexpr int titleLeft = spacing + iconWidth + spacing;

void fillColumn(QWidget *row, int height)
{
    row->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    row->setFixedHeight(height);
}

QRectF iconBox(const QWidget *row)
{
    return QRect(spacing, 0, iconWidth, row->height());
}

QRectF textBox(const QWidget *row, qreal right)
{
    return QRectF(titleLeft, 0, right - titleLeft, row->height());
}

} // namespace

SidebarRow::SidebarRow(const Metrics &metrics, const Select &select)
    : Control([this, select] { select(SidebarRowModel(m_model)); },
              {.cornerRadius = cornerRadius, .pressSprings = true}),
      m_titleSize(metrics.titleSize),
      m_roll(this, 260ms, 1),
      m_bounce(this, 380ms, 1, QEasingCurve::Linear)
{
    fillColumn(this, metrics.height);
    setCheckable(true);
}

void SidebarRow::display(const SidebarRowModel &model)
{
    if (model == m_model)
        return;
    const SidebarRowModel former = std::exchange(m_model, model);
    setText(menuText(model.title));
    setAccessibleDescription(model.trailing);
    setPlainToolTip(this, model.toolTip);
    setChecked(model.isSelected);
    update();
    if (former.id.isEmpty())
        return;
    if (model.trailing != former.trailing) {
        m_formerTrailing = former.trailing;
        m_roll.jumpTo(0);
        m_roll.animateTo(1);
    }
    if (model.isSelected && !former.isSelected) {
        m_bounce.jumpTo(0);
        m_bounce.animateTo(1);
    }
}

void SidebarRow::paint(QPainter &painter)
{
    if (!m_model.isSelected)
        fillRounded(painter, rect(), cornerRadius, DS::faded(DS::hovered, hover()));
    paintIcon(painter);
    const qreal titleRight = paintTrailing(painter) - spacing;
    const auto font = m_model.isSelected ? Font::medium : Font::regular;
    drawText(painter, textBox(this, titleRight), m_model.title, font(m_titleSize, ink(0.78, 0.92, 0.95)));
}

QColor SidebarRow::ink(qreal resting, qreal hovered, qreal selected) const
{
    return DS::white(m_model.isSelected ? selected : std::lerp(resting, hovered, hover()));
}

void SidebarRow::paintIcon(QPainter &painter) const
{
    constexpr qreal hoverNudge = 1.5;
    constexpr qreal bounceReach = 0.3;
    const QRectF box = iconBox(this).translated(m_model.isSelected ? 0 : hoverNudge * hover(), 0);
    const qreal time = m_bounce.value();
    const qreal scale = 1 + bounceReach * (1 - time) * std::sin(2 * std::numbers::pi * time);
    painter.save();
    painter.translate(box.center() * (1 - scale));
    painter.scale(scale, scale);
    drawSymbol(painter, box, m_model.symbol, Font::regular(13, ink(0.6, 0.85, 0.95)));
    painter.restore();
}

qreal SidebarRow::paintTrailing(QPainter &painter) const
{
    constexpr qreal rollDistance = 7;
    constexpr qreal dotSide = 6;
    const QRectF box = textBox(this, width() - 8);
    const TextStyle style = Font::medium(11, ink(0.42, 0.55, 0.55)).tabular();
    const auto drawFigure = [&](const QString &figure, qreal offset) {
        drawText(painter, box.translated(0, offset * rollDistance), figure,
                 style.colored(DS::faded(style.color, 1 - std::abs(offset))), Qt::AlignRight);
    };
    if (m_roll.value() < 1)
        drawFigure(m_formerTrailing, -m_roll.value());
    drawFigure(m_model.trailing, 1 - m_roll.value());

    const qreal left = box.right() - textWidth(m_model.trailing, style);
    if (!m_model.isLive)
        return left;
    const QRectF dot(left - spacing - dotSide, (height() - dotSide) / 2, dotSide, dotSide);
    drawShadow(painter, dot, capsule, DS::faded(DS::green, 0.45), 4);
    fillRounded(painter, dot, capsule, DS::green);
    return dot.left();
}

FooterRow::FooterRow(const QString &symbol, const QString &title, const QString &hint, Action action)
    : Control(std::move(action), {.cornerRadius = SidebarRow::cornerRadius, .pressSprings = true}),
      m_symbol(symbol),
      m_hint(hint)
{
    fillColumn(this, SidebarRow::regular.height);
    setText(title);
}

void FooterRow::paint(QPainter &painter)
{
    const QColor ink = DS::white(std::lerp(0.55, 0.85, hover()));
    const QRectF box = textBox(this, width() - spacing);
    fillRounded(painter, rect(), SidebarRow::cornerRadius, DS::faded(DS::hovered, hover()));
    drawSymbol(painter, iconBox(this), m_symbol, Font::regular(12, ink));
    drawText(painter, box, text(), Font::regular(13, ink));
    drawText(painter, box, m_hint, Font::medium(11, DS::white(0.3)), Qt::AlignRight);
}
