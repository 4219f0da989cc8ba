#pragma once

#include "ui/common/ConfirmSpec.h"
#include "ui/common/Overlay.h"

class AppState;

/// The card that asks before a destructive action. Only its red button runs the action, and only once.
class ConfirmOverlay : public Overlay
{
    Q_OBJECT

public:
    /// It does not close by itself: `onCancel` and the confirmed action see to that.
    ConfirmOverlay(AppState &state, const ConfirmSpec &spec, const Action &onCancel);
};

/// One check: passed, failed or not verifiable.
Stack cleanupCheckRow(const CleanupCheck &check);
