#pragma once

#include "disk/TreeWalk.h"

namespace DiskReclaimScanner {

/// The size of each root: its own walk, plus the items and the roots inside it, which that walk passed over. One of
/// these whose size is not known yet is measured now.
QHash<QString, quint64> composedRootSizes(const QHash<QString, TreeWalk> &rootWalks,
                                          const QHash<QString, quint64> &itemSizes);

} // namespace DiskReclaimScanner
