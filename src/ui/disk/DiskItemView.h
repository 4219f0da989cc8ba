#pragma once

#include "ui/common/HoverRow.h"
#include "ui/disk/DiskPageItem.h"

/// An item with all that its row or its cell shows of the page's state.
struct DiskItemState {
    DiskPageItem item;
    /// Its share of the page's largest item.
    qreal fraction = 0;
    bool isSelected = false;
    bool selectionDisabled = false;

    qreal markOpacity() const { return selectionDisabled ? 0.4 : 1; }
};

/// Is called with an item's path.
using DiskItemAction = std::function<void(const QString &)>;

/// What a row and a cell share: a click anywhere ticks the item, and its verdict's reason is the tooltip.
class DiskItemView : public HoverRow
{
public:
    void display(DiskItemState state);

protected:
    DiskItemView(const DiskItemAction &onToggle, const HoverRowLook &look);

    const DiskItemState &shown() const { return m_shown; }
    /// Brings the parts up to date with `shown`.
    virtual void fill() = 0;
    /// The selection lives with the page.
    void nextCheckState() override {}

private:
    DiskItemState m_shown;
};
