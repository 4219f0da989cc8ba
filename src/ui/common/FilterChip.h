#pragma once

#include "ui/common/Control.h"
#include "ui/common/Surface.h"

/// A search or filter that is on, in quotation marks, with a button that clears it.
class FilterChip : public Surface
{
    Q_OBJECT

public:
    explicit FilterChip(Action onClear);

    void setText(const QString &text);

private:
    Label *m_label;
};
