#pragma once

#include "ui/common/Layout.h"

#include <QScrollArea>

/// Content that scrolls vertically over whatever lies behind it. Its scroll bar takes no width.
class ScrollPage : public QScrollArea
{
    Q_OBJECT

public:
    explicit ScrollPage(const StackItem &content);

    void scrollToTop();

    /// The content's own height, so that a sheet can be as tall as its list up to a maximum.
    QSize sizeHint() const override { return widget()->sizeHint(); }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override { return settledHeight(widget(), width); }
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    bool viewportEvent(QEvent *event) override;
};
