#include "ui/common/ScrollPage.h"

#include <QEvent>
#include <QScrollBar>

ScrollPage::ScrollPage(const StackItem &content)
{
    setFrameShape(NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(true);
    verticalScrollBar()->setSingleStep(24);

    QWidget *holder = vStack(0, {content}).widget();
    holder->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setWidget(holder);
    holder->setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
}

void ScrollPage::scrollToTop()
{
    verticalScrollBar()->setValue(0);
}

bool ScrollPage::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QScrollArea::viewportEvent(event);
}
