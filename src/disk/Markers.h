#pragma once

#include <array>
#include <string_view>

/// An entry of any kind with this name keeps its folder, and all below it, from being cleaned.
inline constexpr std::string_view keepMarkerName = ".tessarune-keep";

/// An entry of any kind with one of these names makes its folder a repository.
inline constexpr std::array<std::string_view, 3> repositoryMarkerNames{".git", ".hg", ".svn"};
