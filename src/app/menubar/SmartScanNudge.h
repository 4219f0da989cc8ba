#pragma once

#include "cleanup/MassAction.h"
#include "ui/common/Control.h"
#include "ui/common/Surface.h"

#include <QMap>

class BigFigure;
class UsageRing;
struct CleanupPlan;

/// What all of the plan frees on disk, or the number of its items when that is nothing.
QString cleanupFigure(const CleanupPlan &plan);

/// "3 finished worktrees · 1 left running".
QString nudgeDetail(const CleanupPlan &plan);

/// The card of the menu-bar panel that says what Smart Scan would clean.
class SmartScanNudge : public Surface
{
    Q_OBJECT

public:
    explicit SmartScanNudge(const Action &onReview);

    /// It is hidden while the plan is empty. Call this only once it lies in a layout.
    void setPlan(const CleanupPlan &plan);

private:
    BigFigure *m_figure;
    QMap<CleanupCategory, UsageRing *> m_rings;
    Label *m_detail;
};
