#pragma once

#include "cleanup/SmartScanReport.h"
#include "ui/common/Layout.h"
#include "ui/common/StoreView.h"

class Button;
class GroupPanel;
class PageHeader;
class StageTileRow;
class StepRows;
class UsageBar;

/// Follows the cleanup run item by item.
class SmartScanCleaning : public StoreView
{
public:
    explicit SmartScanCleaning(AppState &state);

protected:
    void rebuild() override;

private:
    PageHeader *m_header;
    UsageBar *m_progress;
    StepRows *m_steps;
};

/// Reports what was cleaned and what was left alone.
class SmartScanDone : public StoreView
{
public:
    explicit SmartScanDone(AppState &state);

protected:
    void rebuild() override;

private:
    /// The rows of one panel of items, each with its sentence.
    struct Listing {
        Stack rows = vStack(0);
        QList<SmartScanReport::Skipped> listed;

        void display(const QList<SmartScanReport::Skipped> &entries, const QString &symbol);
    };

    Button *m_openTrash;
    PageHeader *m_header = nullptr;
    StageTileRow *m_tiles;
    Listing m_partlyDoneRows;
    GroupPanel *m_partlyDone;
    Listing m_leftAloneRows;
    GroupPanel *m_leftAlone;
};
