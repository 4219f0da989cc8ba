#pragma once

#include <QStringList>

// The Trash as another program sees it: these ask trash-list and trash-restore.

/// Where the items that this test moved to the Trash came from, sorted.
QStringList trashedPaths();

/// Puts back an item that came from `path`. False when there is none or it did not come back.
[[nodiscard]] bool restoreFromTrash(const QString &path);
