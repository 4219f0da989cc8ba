#pragma once

#include "ui/common/Menu.h"

class AppState;
struct DiskPageItem;

/// The popover of a list row. `onTrash` opens the review sheet for this item alone.
MenuItems diskRowMenu(AppState &state, const DiskPageItem &item, const Action &onTrash);

/// The context menu of a grid cell.
MenuItems diskCellMenu(AppState &state, const DiskPageItem &item);
