#pragma once

#include "ui/common/StoreView.h"

class Label;
class PressureHelpButton;

/// The card that says the machine is busy with something other than the user's projects. It shows and hides itself,
/// and takes no room while hidden.
class PressureWarning : public StoreView
{
    Q_OBJECT

public:
    explicit PressureWarning(AppState &state);

protected:
    void rebuild() override;

private:
    void followPressure();

    Label *m_headline;
    Label *m_detail;
    PressureHelpButton *m_help;
};
