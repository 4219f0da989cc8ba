#pragma once

#include "ui/common/Control.h"

/// What a window or the menu-bar panel may ask of the application.
struct AppCommands {
    /// Opens the main window, or brings it to the front.
    Action showMainWindow;
    Action showSettings;
    Action checkForUpdates;
    Action quit;
};
