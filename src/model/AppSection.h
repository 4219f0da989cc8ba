#pragma once

#include <QString>

#include <optional>

/// The pages of the main window.
enum class AppSection { smartScan, monitor, worktrees, disk };

/// The section whose case has exactly this name.
std::optional<AppSection> appSectionNamed(QStringView name);
