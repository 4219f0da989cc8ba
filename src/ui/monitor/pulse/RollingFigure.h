#pragma once

#include "ui/common/Animation.h"
#include "ui/common/Label.h"

/// A large number whose digits roll when they change.
class RollingFigure : public Label
{
public:
    RollingFigure();

    void rollTo(const QString &figure);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_former;
    Animated m_roll;
};
