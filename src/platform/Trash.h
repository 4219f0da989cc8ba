#pragma once

#include "base/Result.h"

#include <QUrl>

/// Where an item went in the Trash, and all it takes to put it back.
struct TrashedItem {
    /// Where it came from, with the links above it resolved.
    QString originalPath;
    /// Where it lies in the Trash now.
    QString path;
    /// Our note of where it came from, which other programs read to put it back. Empty where the Trash keeps none.
    QString note;

    bool operator==(const TrashedItem &) const = default;
};

/// The user's Trash. Any thread may use it.
class Trash
{
public:
    virtual ~Trash() = default;

    /// Moves a file, a folder or a link (never what it points to) in one step. Nothing is copied, replaced or
    /// deleted: after a failure the item is where it was, and the error is the system's sentence for the reason.
    virtual Result<TrashedItem> moveToTrash(const QString &path) = 0;

    /// Moves an item that `moveToTrash` moved back to where it came from, in one step and replacing nothing, then
    /// removes our note. After a failure the item is still in the Trash, with its note.
    virtual Result<> putBack(const TrashedItem &item) = 0;

    /// What to open to show the user the Trash.
    virtual QUrl location() const = 0;
};
