#pragma once

#include "ui/common/Surface.h"

class RollingFigure;

/// A large figure under its label, with room for a badge after it.
class BigFigure : public QWidget
{
    Q_OBJECT

public:
    BigFigure(const QString &label, qreal size, const StackItem &chip = gap(0));

    void setValue(const QString &value);

private:
    RollingFigure *m_value;
};

/// A figure on a card of its own.
class StatTile : public Surface
{
    Q_OBJECT

public:
    explicit StatTile(const QString &label = {});

    void setLabel(const QString &label);
    /// `under` is a note below the value. `ok` puts a green or an amber dot before it.
    void setValue(const QString &value, const QString &under = {}, std::optional<bool> ok = {});

private:
    Label *m_label;
    Surface *m_dot;
    RollingFigure *m_value;
    Label *m_under;
};
