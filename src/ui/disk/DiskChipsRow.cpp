#include "ui/disk/DiskChipsRow.h"

#include "base/Literals.h"
#include "ui/common/Buttons.h"
#include "ui/common/FlowLayout.h"
#include "ui/common/PlainText.h"
#include "ui/common/Surface.h"

namespace {

constexpr std::pair<std::optional<ArtifactCategory>, QStringView> categoryChips[] = {
    {std::nullopt, u"All"},
    {ArtifactCategory::image, u"Images"},
    {ArtifactCategory::video, u"Video"},
    {ArtifactCategory::audio, u"Audio"},
    {ArtifactCategory::document, u"Docs"},
    {ArtifactCategory::data, u"Data"},
    {ArtifactCategory::archive, u"Archives"},
};

constexpr std::pair<DiskStatusFilter, QStringView> statusSegments[] = {
    {DiskStatusFilter::all, u"All"},
    {DiskStatusFilter::safe, u"Safe"},
    {DiskStatusFilter::inUse, u"In use"},
    {DiskStatusFilter::review, u"Review"},
};

ButtonLook chipLook(bool isOn)
{
    return {.text = Font::medium(12),
            .ink = {isOn ? DS::textPrimary : DS::white(0.6), DS::textPrimary},
            .fill = {DS::white(isOn ? 0.14 : 0.06)},
            .horizontalPadding = 10,
            .height = 24};
}

ButtonLook toggleLook(bool isOn)
{
    return {.text = Font::semibold(11),
            .ink = {isOn ? DS::textPrimary : DS::white(0.5), DS::textPrimary},
            .fill = {isOn ? DS::white(0.12) : DS::clear},
            .radius = 5,
            .width = 26,
            .height = 22};
}

} // namespace

DiskChipsRow::DiskChipsRow(const Actions &actions)
    : m_status(new SegmentedControl<DiskStatusFilter>(actions.onStatus)),
      m_list(symbolButton(u"list.bullet"_s, {}, u"List"_s, std::bind_front(actions.onLayout, DiskLayout::list))),
      m_grid(symbolButton(u"square.grid.2x2"_s, {}, u"Thumbnail grid"_s,
                          std::bind_front(actions.onLayout, DiskLayout::grid)))
{
    Surface *line = verticalDivider(DS::white(0.12));
    line->setFixedHeight(18);
    // They wrap when long counts leave them too little of a narrow window.
    auto *categories = new FlowLayout(6, 6);
    for (const auto &[category, label] : categoryChips) {
        m_chips.append({category, new Button(label.toString(), {}, std::bind_front(actions.onCategory, category))});
        categories->addWidget(m_chips.last().second);
    }
    m_categories = hStack(6, {padded(line, 6, 0, 6, 0), stretched(categories)}).widget();

    auto *toggles = new Surface({.fill = DS::white(0.06), .radius = 7}, hStack(2, {m_list, m_grid}).padded(2));
    setPlainToolTip(toggles, u"List or thumbnail grid"_s);
    hStack(6, {m_status, stretched(m_categories), spacer(), toggles}).into(this);
}

void DiskChipsRow::display(const DiskListing &listing, const DiskFilters &filters, DiskLayout layout)
{
    QList<SegmentedControl<DiskStatusFilter>::Item> statusItems;
    for (const auto &[status, label] : statusSegments)
        statusItems.append({status, label.toString(), listing.statusCounts.value(status)});
    m_status->setItems(statusItems, filters.status);

    m_categories->setVisible(filters.shows(DiskKind::artifact));
    for (const auto &[category, chip] : std::as_const(m_chips))
        chip->setLook(chipLook(category == filters.categoryFilter));
    m_list->setLook(toggleLook(layout == DiskLayout::list));
    m_grid->setLook(toggleLook(layout == DiskLayout::grid));
}
