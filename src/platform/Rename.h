#pragma once

#include <QString>

#include <system_error>

/// Renames within one file system and never replaces: anything at `destination` gives `std::errc::file_exists`.
[[nodiscard]] std::error_code renameWithoutReplacing(const QString &source, const QString &destination);
