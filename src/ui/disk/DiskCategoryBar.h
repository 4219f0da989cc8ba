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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    class Bar;
    class LegendEntry;

    static constexpr int legendSpacing = 4;

    void balanceLegend();
    int legendLines(int width) const;

    Bar *m_bar;
    QWidget *m_legendBox;
    PerDiskKind<LegendEntry *> m_legend;
};
