#pragma once

#include "ui/disk/DiskItemView.h"

class AppState;
class Label;

/// An item as a cell of the thumbnail grid.
class DiskGridCell : public DiskItemView
{
public:
    static constexpr int cellHeight = 154;

    DiskGridCell(AppState &state, const DiskItemAction &onToggle);

protected:
    void fill() override;

private:
    class Picture;

    Picture *m_picture;
    Label *m_title;
    Label *m_caption;
};
