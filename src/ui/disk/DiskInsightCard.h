#pragma once

#include "ui/common/Layout.h"
#include "ui/disk/DiskInsightLines.h"

#include <QWidget>

class AppState;
class DiskHeading;
class Spinner;

/// "Where the space went": the findings of the store's disk report. It only reports.
class DiskInsightCard : public QWidget
{
public:
    explicit DiskInsightCard(AppState &state);

    /// Shows the store's report, and hides the card while there is no finding.
    void display();

private:
    AppState &m_state;
    Spinner *m_spinner;
    DiskHeading *m_heading;
    Stack m_rows = vStack(0);
    QList<DiskInsightLine> m_lines;
};
