#pragma once

#include "disk/TreeReader.h"

/// Whether the regular file is a Fossil repository: an SQLite database with Fossil's own tables. Its name can be
/// anything, and its check-ins may be in no other copy. Only a file whose size an SQLite database can have is read;
/// nothing when such a file could not be.
std::optional<bool> isFossilRepository(const TreeReader &entry, const DiskFileIdentity &identity);
