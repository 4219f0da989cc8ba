#pragma once

#include "model/SnapshotScanResult.h"
#include "ui/common/StoreView.h"

class Button;
class Label;

/// Says what the last scan could not read. A page shows it while the store has scan issues.
class DegradedScanBanner : public StoreView
{
    Q_OBJECT

public:
    explicit DegradedScanBanner(AppState &state);

    static QString headline(const QList<ScanIssue> &issues);
    static QString detail(const QList<ScanIssue> &issues);

protected:
    void rebuild() override;

private:
    Label *m_text;
    Button *m_retry;
};
