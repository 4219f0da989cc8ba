#include "ui/common/HoverRow.h"

#include "ui/common/Surface.h"

#include <algorithm>

HoverRow::HoverRow(Action action, const HoverRowLook &look)
    : Control(action, {.cornerRadius = std::max(look.radius, 6.), .shrinksWhenPressed = false}), m_look(look)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (!action)
        setFocusPolicy(Qt::NoFocus);
}

void HoverRow::setLook(const HoverRowLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    update();
}

void HoverRow::paint(QPainter &painter)
{
    fillWithinCard(painter, this, m_look.radius, DS::mixed(m_look.fill, m_look.hoverFill, hover()));
    strokeRounded(painter, rect(), m_look.radius, m_look.stroke);
}
