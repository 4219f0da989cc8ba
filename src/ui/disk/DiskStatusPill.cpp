#include "ui/disk/DiskStatusPill.h"

#include "cleanup/DiskGrader.h"
#include "ui/common/Label.h"

namespace {

struct PillStyle {
    QString label;
    QColor ink;
    QColor fill;
};

PillStyle styleOf(const DiskVerdict &verdict)
{
    if (verdict.isSafe())
        return {u"Safe"_s, DS::rGreen, DS::faded(DS::rGreen, 0.14)};
    if (verdict.isInUse())
        return {u"In use"_s, QColor(240, 124, 112), DS::faded(DS::rRed, 0.16)};
    return {u"Review"_s, DS::rAmber, DS::faded(DS::rAmber, 0.14)};
}

} // namespace

DiskStatusPill::DiskStatusPill() : Tag({}, Font::semibold(11), {.radius = capsule}, 8, 20) {}

void DiskStatusPill::display(const DiskVerdict &verdict)
{
    const PillStyle style = styleOf(verdict);
    label()->setText(style.label);
    label()->setColor(style.ink);
    setFill(style.fill);
}
