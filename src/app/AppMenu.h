#pragma once

#include "app/AppCommands.h"
#include "ui/common/Menu.h"

class AppState;
class QWidget;

/// The application's own commands, with their shortcuts.
MenuItems appMenuItems(AppState &state, const AppCommands &commands);

/// The application's mark and name, which open its menu. It stands in for a menu bar.
QWidget *appMenuButton(const MenuItems &items);
