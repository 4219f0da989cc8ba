#pragma once

#include "ui/common/Button.h"

class AppState;

/// The red button of a destructive action. It is disabled while another exclusive action runs.
class DangerButton : public Button
{
public:
    DangerButton(AppState &state, const QString &title, Action action, qreal fontSize = 12);
};
