#pragma once

#include "cleanup/MassAction.h"
#include "ui/common/StoreView.h"

#include <QDateTime>
#include <QMap>

class PageHeader;
class PanelRow;
class StageTileRow;
class StepRows;

/// Invites to a scan, and explains what it looks for.
class SmartScanReady : public StoreView
{
public:
    explicit SmartScanReady(AppState &state);

protected:
    void rebuild() override;

private:
    PageHeader *m_header = nullptr;
    StageTileRow *m_tiles;
    QMap<CleanupCategory, PanelRow *> m_rows;
};

/// Follows the scan, counting the seconds since it was shown.
class SmartScanScanning : public StoreView
{
public:
    explicit SmartScanScanning(AppState &state);

protected:
    void rebuild() override;

private:
    QDateTime m_startedAt;
    PageHeader *m_header = nullptr;
    StepRows *m_steps;
};
