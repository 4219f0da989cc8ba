#pragma once

#include "app/palette/PaletteResult.h"

class AppState;

/// The actions in the order in which they are listed, without those that the store would refuse now.
QList<PaletteAction> paletteActions(AppState &state, const PaletteHost &host);
