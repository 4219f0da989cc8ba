#pragma once

#include "ui/common/Button.h"

#include <QPointer>

/// Opens the ways to calm a busy machine down.
class PressureHelpButton : public Button
{
public:
    PressureHelpButton();

    /// Picks the tips, also while they show.
    void setAgentDriven(bool isAgentDriven);

private:
    void showTips();

    bool m_isAgentDriven = false;
    QPointer<QWidget> m_agentTip;
    QPointer<QWidget> m_appsTip;
};
