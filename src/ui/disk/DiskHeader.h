#pragma once

#include "ui/common/Control.h"

class AppState;
class Button;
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

private:
    AppState &m_state;
    Spinner *m_spinner;
    Button *m_rescan;
    Button *m_selectSafe;
    PageHeader *m_header;
};
