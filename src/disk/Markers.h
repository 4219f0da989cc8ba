#pragma once

#include <array>
#include <string_view>

/// An entry of any kind with this name keeps its folder, and all below it, from being cleaned.
inline constexpr std::string_view keepMarkerName = ".tessarune-keep";

/// An entry of any kind with one of these names makes its folder a repository or the checkout of one, of Git or of
/// another version control. A Fossil repository itself is a file of any name: see `isFossilRepository`.
inline constexpr std::array<std::string_view, 10> repositoryMarkerNames{
    ".git", ".hg", ".svn", ".bzr", "_darcs", ".pijul", ".sl", ".jj", ".fslckout", "_FOSSIL_",
};
