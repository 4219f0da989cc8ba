#pragma once

#include "ui/common/Animation.h"
#include "ui/common/Label.h"

/// A number, perhaps with its unit, whose digits roll when they change.
class RollingFigure : public Label
{
public:
    RollingFigure(const TextStyle &style, const LabelOptions &options);

    void rollTo(const QString &figure);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Qt::Alignment m_alignment;
    QString m_former;
    Animated m_roll;
};
