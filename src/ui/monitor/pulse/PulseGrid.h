#pragma once

#include "ui/common/Surface.h"

#include <array>

/// The card of the pulse strip. Its four cells stand in one row, in two rows or in one column, as the width allows.
class PulseGrid : public Surface
{
public:
    explicit PulseGrid(const std::array<QWidget *, 4> &cells);

    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::array<QWidget *, 4> m_cells;
};
