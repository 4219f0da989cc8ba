#pragma once

#include "ui/common/Animation.h"
#include "ui/common/StatusDot.h"

struct WorkspaceRow;

/// Red over a threshold, dim while the row is paused or its work is finished, and otherwise green.
class RuntimeStatusDot : public StatusDot
{
public:
    explicit RuntimeStatusDot(int size = 8) : StatusDot({}, size) {}

    static DotStyle styleOf(const WorkspaceRow &row);
    void setRow(const WorkspaceRow &row) { setDotStyle(styleOf(row)); }
};

/// An amber dot that fades in and out for as long as it shows.
class PulsingDot : public QWidget
{
public:
    explicit PulsingDot(int frameSize = 8);

private:
    void paintDot(QPainter &painter, const QRectF &frame);

    Loop m_pulse;
};
