#pragma once

#include "model/MonitorFilter.h"
#include "ui/common/SegmentedControl.h"

#include <QMap>

/// The filter chips of the Running page.
class SegmentedFilter : public SegmentedControl<MonitorFilter>
{
public:
    using SegmentedControl::SegmentedControl;

    void setFilters(const QList<MonitorFilter> &order, const QMap<MonitorFilter, int> &counts, MonitorFilter selection);
};
