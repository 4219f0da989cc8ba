#pragma once

#include "ui/common/Animation.h"
#include "ui/worktrees/smartscan/ResultsModel.h"

#include <QWidget>

class Collapsible;
class HoverRow;
class Icon;
class ItemRow;
class KeyedList;
class Label;
class RollingFigure;
class Spinner;
class StudioCheckbox;

/// One category of the plan, which is ticked as a whole and opens to list its items. The ticks are the store's.
class CategoryRow : public QWidget
{
public:
    CategoryRow(AppState &state, CleanupCategory category);

    void display(const CategoryReview &review);

private:
    void displayHeader();
    void displayItems();
    void displayItem(ItemRow &row, qsizetype index) const;
    void toggleCategory();
    void toggleExpanded();
    void showAll();

    AppState &m_state;
    CategoryReview m_review;
    bool m_isExpanded = false;
    bool m_showsAll = false;
    /// The opacity of the rows that "Show all" adds.
    Animated m_reveal;

    HoverRow *m_header;
    StudioCheckbox *m_checkbox;
    Icon *m_icon;
    Label *m_title;
    Label *m_note;
    Spinner *m_spinner;
    RollingFigure *m_value;
    Icon *m_chevron;
    KeyedList *m_list;
    Collapsible *m_items;
    int m_itemKind = 0;
    int m_showAllKind = 0;
};
