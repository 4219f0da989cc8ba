#pragma once

#include "ui/common/Menu.h"
#include "ui/monitor/RuntimeQuickAction.h"

#include <QUrl>

struct WorkspaceRow;

// The same items serve a context menu and a popover. Ask for them when the menu opens: they keep their target.

/// The items, disabled if an exclusive action runs.
MenuItems disabledDuringAction(MenuItems items, const AppState &state);

struct FolderMenuTarget {
    struct Browser {
        QString service;
        QUrl url;
    };

    QString path;
    std::optional<QString> branch;
    std::optional<Browser> browser;
};

/// Open in an agent, an editor or a terminal; reveal; open in the browser; copy.
MenuItems folderActionMenuItems(AppState &state, const FolderMenuTarget &folder);

/// No item stops anything by itself: it asks the menu's owner, who shows a confirmation.
struct RuntimeMenuRequests {
    RequestQuickAction quickAction;
    /// Stops all that the row runs. Without it the menu does not offer that.
    std::function<void(const WorkspaceRow &)> combinedStop;
};

/// The items of the row's folder, then pause or resume, priority, and a stop for each thing that runs.
MenuItems runtimeActionMenuItems(AppState &state, const WorkspaceRow &row, const RuntimeMenuRequests &requests);
