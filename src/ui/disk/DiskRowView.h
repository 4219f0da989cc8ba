#pragma once

#include "ui/disk/DiskItemView.h"

class ActionsButton;
class AppState;
class DiskStatusPill;
class Label;

/// An item as a row of the list.
class DiskRowView : public DiskItemView
{
public:
    static constexpr int rowHeight = 42;
    /// The column of the check mark, after the row's inset.
    static constexpr int inset = 12;
    static constexpr int markWidth = 22;
    static constexpr int spacing = 14;

    DiskRowView(AppState &state, const DiskItemAction &onToggle, const DiskItemAction &onTrash);

protected:
    void fill() override;
    void paint(QPainter &painter) override;

private:
    void paintMark(QPainter &painter) const;

    Label *m_title;
    Label *m_subtitle;
    DiskStatusPill *m_pill;
    Label *m_size;
    ActionsButton *m_menu;
};
