#include "app/menubar/SmartScanNudge.h"

#include "base/Lists.h"
#include "base/Text.h"
#include "cleanup/CleanupPlan.h"
#include "model/Formatters.h"
#include "ui/common/Buttons.h"
#include "ui/common/Figures.h"
#include "ui/common/Gauges.h"
#include "ui/common/Label.h"

namespace {

constexpr std::pair<CleanupCategory, QStringView> categoryTitles[]{
    {CleanupCategory::worktrees, u"finished worktrees"},
    {CleanupCategory::disk, u"caches and scratch"},
    {CleanupCategory::servers, u"left running"},
    {CleanupCategory::records, u"broken records"},
};

qsizetype countIn(const CleanupPlan &plan, CleanupCategory category)
{
    return std::ranges::count(plan.items, category, &CleanupPlanItem::category);
}

} // namespace

QString cleanupFigure(const CleanupPlan &plan)
{
    return plan.totalBytes > 0 ? formattedMemory(plan.totalBytes) : QString::number(plan.items.size());
}

QString nudgeDetail(const CleanupPlan &plan)
{
    QStringList parts;
    for (const auto &[category, title] : categoryTitles) {
        if (const qsizetype count = countIn(plan, category); count > 0)
            parts << u"%1 %2"_s.arg(QString::number(count), title);
    }
    return dotted(parts);
}

SmartScanNudge::SmartScanNudge(const Action &onReview)
    : Surface(glassCardLook(14)),
      m_figure(new BigFigure(u"Ready to clean"_s, 26)),
      m_detail(new Label(Font::regular(11.5, DS::gray)))
{
    const Stack rings = hStack(6);
    for (const auto &[category, title] : categoryTitles) {
        m_rings[category] = new UsageRing(18, DS::catWorktrees, 3);
        rings.add(m_rings[category]);
    }
    auto *review = new DSButton(
        u"Review and clean up"_s, onReview,
        {.kind = PillButtonStyle::Kind::prominent, .fontSize = 12.5, .verticalPadding = 7, .fillsWidth = true});
    vStack(0, {hStack(12, {stretched(m_figure), rings}), gap(4), m_detail, gap(12), review}).padded(14).into(this);
}

void SmartScanNudge::setPlan(const CleanupPlan &plan)
{
    m_figure->setValue(cleanupFigure(plan));
    m_detail->setText(nudgeDetail(plan));
    for (const auto [category, ring] : m_rings.asKeyValueRange())
        ring->setFraction(countIn(plan, category) > 0 ? 1 : 0);
    setVisible(!plan.items.isEmpty());
}
