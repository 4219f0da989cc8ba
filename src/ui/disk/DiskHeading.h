#pragma once

#include "ui/common/Layout.h"

#include <QWidget>

class Label;
class Surface;

/// The line above a card of the Disk page: a swatch, a name, a hint, and something at its right end.
class DiskHeading : public QWidget
{
public:
    explicit DiskHeading(const StackItem &trailing);

    void display(const QColor &color, const QString &name, const QString &hint);

private:
    Surface *m_swatch;
    Label *m_name;
    Label *m_hint;
};
