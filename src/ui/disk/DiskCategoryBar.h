#pragma once

#include "ui/disk/DiskCatalog.h"

#include <QWidget>

#include <functional>

/// The sizes of the five kinds as one bar, over a legend that narrows the page to a kind.
class DiskCategoryBar : public QWidget
{
public:
    /// How far the legend reaches beyond the bar on each side, so that its swatches line up with the bar.
    static constexpr int overhang = 8;

    explicit DiskCategoryBar(const std::function<void(DiskKind)> &onClick);

    void display(const PerDiskKind<DiskTally> &totals, DiskFilter filter);

private:
    class Bar;
    class LegendEntry;

    Bar *m_bar;
    PerDiskKind<LegendEntry *> m_legend;
};
