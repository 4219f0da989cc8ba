#include "ui/common/SegmentedFilter.h"

#include "base/Literals.h"

void SegmentedFilter::setFilters(const QList<MonitorFilter> &order, const QMap<MonitorFilter, int> &counts,
                                 MonitorFilter selection)
{
    static const QMap<MonitorFilter, QString> labels = {
        {MonitorFilter::all, u"All"_s},           {MonitorFilter::running, u"Running"_s},
        {MonitorFilter::paused, u"Paused"_s},     {MonitorFilter::stale, u"Done"_s},
        {MonitorFilter::hot, u"High resource"_s},
    };
    setItems(mapped(order, [&](MonitorFilter filter) { return Item{filter, labels[filter], counts[filter]}; }),
             selection);
}
