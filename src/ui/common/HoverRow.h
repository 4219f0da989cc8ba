#pragma once

#include "ui/common/Control.h"
#include "ui/common/Tokens.h"

struct HoverRowLook {
    QColor fill = DS::clear;
    QColor hoverFill = DS::rowHover;
    /// With none it follows the corners of the card it lies on.
    qreal radius = 0;
    QColor stroke = DS::clear;

    bool operator==(const HoverRowLook &) const = default;
};

/// A row or a cell that holds other widgets, lights up under the pointer and may be clicked as a whole.
class HoverRow : public Control
{
    Q_OBJECT

public:
    /// Without an action it takes no keyboard focus.
    explicit HoverRow(Action action = {}, const HoverRowLook &look = {});

    void setLook(const HoverRowLook &look);

protected:
    void paint(QPainter &painter) override;

private:
    HoverRowLook m_look;
};
