#pragma once

#include "ui/common/Control.h"

class AppState;
class Button;
class Label;
class PageHeader;
class Spinner;
struct DiskFilters;
struct DiskListing;

/// The top of the Disk page: what can go, with "Rescan" and "Select safe".
class DiskHeader : public QWidget
{
public:
    DiskHeader(AppState &state, Action onSelectSafe);

    void display(const DiskListing &listing, const DiskFilters &filters);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /// What the subtitle was last broken for.
    struct Fit {
        QString title;
        QString scope;
        int width = 0;
        int trailingWidth = 0;

        bool operator==(const Fit &) const = default;
    };

    void fitSubtitle();
    int trailingWidth() const;

    AppState &m_state;
    Spinner *m_spinner;
    Button *m_rescan;
    Button *m_selectSafe;
    PageHeader *m_header;
    QString m_title;
    /// The first sentence of the subtitle, empty while the disk is measured.
    QString m_scope;
    Fit m_fit;
    Label *m_subtitle = nullptr;
};
