#pragma once

#include "ui/common/SegmentedControl.h"
#include "ui/disk/DiskListing.h"

class Button;

enum class DiskLayout { list, grid };

/// The status segments, the artifact categories and the switch between list and grid.
class DiskChipsRow : public QWidget
{
public:
    struct Actions {
        std::function<void(DiskStatusFilter)> onStatus;
        std::function<void(std::optional<ArtifactCategory>)> onCategory;
        std::function<void(DiskLayout)> onLayout;
    };

    explicit DiskChipsRow(const Actions &actions);

    void display(const DiskListing &listing, const DiskFilters &filters, DiskLayout layout);

private:
    SegmentedControl<DiskStatusFilter> *m_status;
    QWidget *m_categories = nullptr;
    QList<std::pair<std::optional<ArtifactCategory>, Button *>> m_chips;
    Button *m_list;
    Button *m_grid;
};
