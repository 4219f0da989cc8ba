#pragma once

#include "ui/common/Surface.h"

struct PulseMetricHover;

/// Explains one element of the pulse strip. It lies over the whole window, and the pointer goes through it.
class PulseMetricHoverCard : public Surface
{
    Q_OBJECT

public:
    explicit PulseMetricHoverCard(QWidget *window);

    /// Shows below the element and within the sides of the strip. Both frames are in the window's coordinates.
    void present(const PulseMetricHover &detail, const QRect &element, const QRect &strip);

private:
    Label *m_title;
    Label *m_summary;
    Label *m_footnote;
};
