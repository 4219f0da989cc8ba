#pragma once

#include "ui/common/Control.h"
#include "ui/common/Surface.h"
#include "ui/monitor/RuntimeQuickAction.h"

/// The confirmation of a quick action as a card, for a view that has no overlay.
class InlineActionConfirm : public Surface
{
    Q_OBJECT

public:
    /// `onDismiss` is called on "Cancel", and after the action has been performed.
    InlineActionConfirm(AppState &state, const RuntimeQuickAction &action, const Action &onDismiss);
};
