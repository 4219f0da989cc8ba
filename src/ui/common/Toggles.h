#pragma once

#include "ui/common/Control.h"

/// A square check mark. A click only runs the action: whoever owns the selection sets the state.
class StudioCheckbox : public Control
{
    Q_OBJECT

public:
    /// Without an action it is only a picture, and clicks go to the row it lies in.
    explicit StudioCheckbox(Action action = {}, int size = 16);

    Qt::CheckState checkState() const { return m_state; }
    void setCheckState(Qt::CheckState state);
    void setOn(bool isOn) { setCheckState(isOn ? Qt::Checked : Qt::Unchecked); }

protected:
    void paint(QPainter &painter) override;
    void nextCheckState() override {}

private:
    Qt::CheckState m_state = Qt::Unchecked;
    Animated m_fill;
};

/// An on/off switch. `setChecked` moves it without calling `onToggle`.
class Switch : public Control
{
    Q_OBJECT

public:
    /// `name` is what a screen reader calls it.
    Switch(const QString &name, std::function<void(bool)> onToggle);

protected:
    void paint(QPainter &painter) override;

private:
    Animated m_position;
};
