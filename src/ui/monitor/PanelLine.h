#pragma once

#include "ui/common/Layout.h"

#include <QWidget>

class Surface;

/// A line in a panel of strays or leftovers: a dot before its content, and a divider above all but the first.
class PanelLine : public QWidget
{
    Q_OBJECT

public:
    explicit PanelLine(int height);

    void setPosition(qsizetype position);

protected:
    /// What follows the dot. Call it once.
    void setContent(const QList<StackItem> &items);
    void setDotColor(const QColor &color);

    void paintEvent(QPaintEvent *event) override;

private:
    Surface *m_dot;
    bool m_isFirst = true;
};
