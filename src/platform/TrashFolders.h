#pragma once

#include "base/Result.h"
#include "platform/Trash.h"

#include <functional>
#include <optional>
#include <system_error>

// What the Trash of both systems has in common.

/// The item's path with the links above it resolved, or why nothing is there to move.
Result<QString> trashableItem(const QString &path);
/// The same path, whether or not anything is there.
QString itemPathOf(const QString &path);

/// Where the item's volume is mounted, or nothing when `homeTrash` is on that volume too.
std::optional<QString> foreignVolume(const QString &item, const QString &homeTrash);

/// Creates the folder for the user alone. One that exists must be the user's own and no link, because on a shared
/// volume anybody could have put it there.
Result<> makePrivateFolder(const QString &path);
/// Whether `makePrivateFolder` would make or accept the folder, and a new entry could be put in it, asked without
/// making anything.
Result<> canMakePrivateFolder(const QString &path);
/// Whether the item could leave the folder that holds it.
Result<> canLeaveItsFolder(const QString &item);

/// Calls `move` with the item's name, then with numbered ones, for as long as it finds the name taken. Gives the name
/// under which it moved.
Result<QString> moveUnderFreeName(const QString &item, const std::function<std::error_code(const QString &name)> &move);
/// Whether `moveUnderFreeName` may have given the item this name.
bool mayBeNameInTrash(const QString &item, const QString &name);

/// Renames the item back without replacing anything, then removes the note. The note goes last, so that an item never
/// lies in the Trash without one.
Result<> putBackItem(const TrashedItem &item);
