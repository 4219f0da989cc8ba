#pragma once

#include "disk/insight/WorktreeStorage.h"

#include <QStringList>

/// For each tree, in their order, its files with more links than one, in groups spread alike over the trees. A link
/// outside all of them counts too, so that nobody takes for free what it keeps.
QList<QList<SharedFiles>> sharedFiles(const QStringList &trees);
