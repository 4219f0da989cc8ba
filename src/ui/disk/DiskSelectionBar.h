#pragma once

#include "ui/common/Animation.h"
#include "ui/common/Control.h"
#include "ui/common/Surface.h"

class AppState;
struct TrashPlan;

/// Floats over the bottom edge of the page while anything is ticked. It places and animates itself.
class DiskSelectionBar : public Surface
{
public:
    DiskSelectionBar(QWidget *page, AppState &state, Action onDeselect, Action onReview);

    void display(const TrashPlan &plan);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    Label *m_size;
    Label *m_summary;
    Animated m_presence;
};
