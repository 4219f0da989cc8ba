#pragma once

#include "model/WorkspaceRow.h"
#include "ui/common/Animation.h"
#include "ui/common/PageContext.h"
#include "ui/common/SegmentedControl.h"
#include "ui/common/StoreView.h"
#include "ui/worktrees/WorktreesModel.h"

class Button;
class EmptyStateCard;
class FilterChip;
class KeyedList;
class Label;
class LoadingScreen;
class PageHeader;
class ScrollPage;

/// The Worktrees page: every worktree by project, to filter, to sort and to act on.
class WorktreesScreen : public StoreView
{
    Q_OBJECT

public:
    explicit WorktreesScreen(const PageContext &context);

protected:
    void rebuild() override;

private:
    Button *makeSortMenu();
    void addRowKinds();

    template<typename Value>
    void choose(Value &part, const Value &value);
    void clearFilters();
    void consumePendingSearch();
    void consumePendingFilter();

    void showModel();
    void listRows();

    PageContext m_context;
    WorktreesChoice m_choice;
    /// The store's `verdictVersion` and the choice that `m_model` was made for.
    std::optional<std::pair<quint64, WorktreesChoice>> m_modelKey;
    WorktreesModel m_model;
    QList<WorkspaceRow> m_rows;

    Button *m_smartScan;
    PageHeader *m_header;
    LoadingScreen *m_loading;
    SegmentedControl<WorktreeKindFilter> *m_filters;
    FilterChip *m_queryChip;
    Button *m_sortMenu;
    QWidget *m_banner;
    EmptyStateCard *m_emptyState;
    KeyedList *m_list;
    Label *m_footer;
    QWidget *m_content;
    ScrollPage *m_scroll;
    int m_headerKind = 0;
    int m_rowKind = 0;
    /// The opacity of the rows, which fade in when the filters are cleared.
    Animated m_reveal;
};
