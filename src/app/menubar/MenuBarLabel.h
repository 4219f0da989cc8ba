#pragma once

#include <QString>

class AppState;

/// What the menu-bar item says beside its mark.
struct MenuBarLabel {
    /// "3", "7.5%", "1.5 GB". Empty for the mark alone.
    QString figure;
    QString toolTip;
    QString accessibleName;

    bool operator==(const MenuBarLabel &) const = default;
};

MenuBarLabel menuBarLabelContent(const AppState &state);
