#pragma once

#include "model/AppSection.h"

#include <QSize>
#include <QString>

#include <optional>

class AppState;
class PageWindow;

/// The environment variables that set up a new main window for a demonstration or a measurement.
namespace StartSwitches {

/// The page to open with.
AppSection section();
/// All the others. Call it before the window is shown.
void apply(AppState &state, PageWindow &window);
/// Reads "1440x900".
std::optional<QSize> windowSize(const QString &text);

} // namespace StartSwitches
