#pragma once

#include "ui/common/KeyedList.h"
#include "ui/disk/DiskChipsRow.h"
#include "ui/disk/DiskItemView.h"

class AppState;
class DiskPageModel;

/// The kinds that have items, each under its heading, as rows or as thumbnails.
class DiskSections : public KeyedList
{
public:
    struct Actions {
        DiskItemAction onToggle;
        DiskItemAction onTrash;
        /// Ticks all of the section, or unticks it when it is all ticked.
        std::function<void(DiskKind)> onToggleSection;
    };

    /// The model is read whenever a row comes into view.
    DiskSections(AppState &state, const DiskPageModel &model, const Actions &actions);

    /// Call it whenever the model has a new listing.
    void display(DiskLayout layout);

private:
    const DiskPageModel &m_model;
    int m_headingKind = 0;
    int m_rowKind = 0;
    int m_cellKind = 0;
};
