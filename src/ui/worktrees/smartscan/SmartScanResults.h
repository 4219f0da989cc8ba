#pragma once

#include "ui/common/Layout.h"
#include "ui/common/PageContext.h"
#include "ui/common/StoreView.h"
#include "ui/worktrees/smartscan/ResultsModel.h"

class Button;
class CategoryRow;
class GroupPanel;
class Label;
class PageHeader;
class PanelRow;
class StageTileRow;

/// The review of what a scan found, before anything is touched.
class SmartScanResults : public StoreView
{
public:
    explicit SmartScanResults(const PageContext &context);

protected:
    void rebuild() override;

private:
    QWidget *makeBody();
    QWidget *makeFooter();
    void showByHand(const QList<CleanupHandStep> &steps);
    void review();
    void clean();

    PageContext m_context;
    ResultsModel m_shown;

    PageHeader *m_header = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_banner = nullptr;
    StageTileRow *m_tiles = nullptr;
    QMap<CleanupCategory, CategoryRow *> m_categories;
    GroupPanel *m_needsYou = nullptr;
    PanelRow *m_needsYouRow = nullptr;
    GroupPanel *m_byHand = nullptr;
    Stack m_byHandRows = vStack(0);
    QList<CleanupHandStep> m_shownByHand;
    QWidget *m_footer = nullptr;
    Label *m_summary = nullptr;
    Button *m_clean = nullptr;
};
