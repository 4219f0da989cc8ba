#pragma once

#include "ui/common/PageContext.h"
#include "ui/common/StoreView.h"
#include "ui/monitor/MonitorPage.h"

class Button;
class EmptyStateCard;
class FilterChip;
class LoadingScreen;
class MonitorGroupList;
class PageHeader;
class SegmentedFilter;
class StraySection;

/// The Running page. It changes nothing by itself, and all that it asks the store to stop is confirmed first.
class MonitorScreen : public StoreView
{
    Q_OBJECT

public:
    explicit MonitorScreen(const PageContext &context);

protected:
    void rebuild() override;

private:
    Button *makeSortPill();
    void setFilter(MonitorFilter filter);
    void setSearch(const QString &search);
    void setSortOrder(MonitorSortOrder order);
    void consumePendingSearch();
    void showBlocks(const MonitorPage &page);
    void expandFirstRow(int looksLeft);

    PageContext m_context;
    MonitorQuery m_query;

    Button *m_sortPill;
    PageHeader *m_header;
    LoadingScreen *m_loading;
    SegmentedFilter *m_filters;
    FilterChip *m_searchChip;
    QWidget *m_banner;
    QWidget *m_leftovers;
    MonitorGroupList *m_list;
    EmptyStateCard *m_empty;
    StraySection *m_strays;
    QWidget *m_blocks = nullptr;
};
