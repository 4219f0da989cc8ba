#pragma once

#include <array>
#include <string_view>

/// An entry of any kind with this name keeps its folder, and all below it, from being cleaned.
inline constexpr std::string_view keepMarkerName = ".tessarune-keep";

/// An entry of any kind with one of these names makes its folder a repository or the checkout of one, of Git or of
/// another version control. A Fossil repository itself is a file of any name: see `isFossilRepository`. So is a
/// history of RCS's, or of a CVS repository's: see `isRcsHistoryName`.
inline constexpr std::array<std::string_view, 14> repositoryMarkerNames{
    ".git", ".hg",       ".svn",     ".bzr", "_darcs", ".pijul", ".sl",
    ".jj",  ".fslckout", "_FOSSIL_", "RCS",  "SCCS",   "CVS",    "_MTN",
};

/// Whether a file of this name is the whole history of one file as RCS keeps it, beside the file or in a CVS
/// repository: its name and ",v".
constexpr bool isRcsHistoryName(std::string_view name)
{
    return name.size() > 2 && name.ends_with(",v");
}
