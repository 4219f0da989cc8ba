#pragma once

#include "ui/common/StoreView.h"

class Button;
class Label;
class Switch;

/// The card of the Settings window that works on the updater. Nothing of it lies in the settings file.
class UpdateSettings : public StoreView
{
    Q_OBJECT

public:
    explicit UpdateSettings(AppState &state);

protected:
    void rebuild() override;

private:
    Label *m_status;
    Button *m_checkNow;
    Switch *m_daily;
};
