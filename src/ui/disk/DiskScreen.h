#pragma once

#include "ui/common/PageContext.h"
#include "ui/common/StoreView.h"
#include "ui/disk/DiskChipsRow.h"
#include "ui/disk/DiskPageModel.h"

#include <QPointer>

class ArtifactsPlaceholder;
class DiskCategoryBar;
class DiskHeader;
class DiskInsightCard;
class DiskReviewSheet;
class DiskSections;
class DiskSelectionBar;
class DiskWarnings;
class FilterChip;
class ScrollPage;

/// The Disk page: what the disk scan found, to filter, to tick, and to move to the Trash after a review.
class DiskScreen : public StoreView
{
    Q_OBJECT

public:
    explicit DiskScreen(const PageContext &context);
    ~DiskScreen() override;

protected:
    void rebuild() override;
    void showEvent(QShowEvent *event) override;

private:
    /// An action that makes a change to the page's own state and shows it.
    template<typename Change>
    auto refreshing(Change change);
    QWidget *makeResults();

    void consumePendingSearch();
    void showContent();
    void showSheet();

    void toggle(const QString &path);
    void toggleSection(DiskKind kind);
    void selectSafe();
    void reviewOnly(const QString &path);
    void trashSelection();

    ProjectFilter &m_projectFilter;
    DiskPageModel m_model;
    DiskFilters m_filters;
    DiskLayout m_layout = DiskLayout::list;
    std::optional<DiskLayout> m_shownLayout;
    bool m_confirmTrash = false;
    /// The store runs a move that began in our sheet.
    bool m_awaitsTrashRun = false;

    DiskHeader *m_header;
    FilterChip *m_searchChip;
    DiskWarnings *m_warnings;
    QWidget *m_nothingFound;
    DiskInsightCard *m_insight;
    QWidget *m_skeleton;
    QWidget *m_results = nullptr;
    DiskCategoryBar *m_categoryBar = nullptr;
    DiskChipsRow *m_chipsRow = nullptr;
    QWidget *m_rescanning = nullptr;
    DiskSections *m_sections = nullptr;
    ArtifactsPlaceholder *m_artifactsPlaceholder = nullptr;
    QWidget *m_bottomRoom;
    ScrollPage *m_scroll = nullptr;
    DiskSelectionBar *m_selectionBar = nullptr;
    QPointer<DiskReviewSheet> m_reviewSheet;
};
