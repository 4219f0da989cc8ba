#pragma once

#include <QWidget>

class AppState;

/// Stands in place of the pages when a scan found no project, and asks for the folders to scan.
class FirstRunView : public QWidget
{
    Q_OBJECT

public:
    explicit FirstRunView(AppState &state);
};
