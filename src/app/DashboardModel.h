#pragma once

#include "model/AppSection.h"

#include <QString>

#include <optional>

class AppState;

QString sectionTitle(const AppState &state, AppSection section);
/// A full scan runs, by itself or as an action's safety check.
bool isScanning(const AppState &state);
/// A scan has finished without finding a project.
bool isFirstRun(const AppState &state);
/// What the banner in the page's corner says. Nothing while it does not show.
std::optional<QString> scanningNotice(const AppState &state, AppSection section);
