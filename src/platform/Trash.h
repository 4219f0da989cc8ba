#pragma once

#include "base/Result.h"

#include <QUrl>

/// The user's Trash. Any thread may use it.
class Trash
{
public:
    virtual ~Trash() = default;

    /// Moves a file, a folder or a link (never what it points to) in one step. Nothing is copied, replaced or
    /// deleted: after a failure the item is where it was, and the error is the system's sentence for the reason.
    virtual Result<> moveToTrash(const QString &path) = 0;

    /// What to open to show the user the Trash.
    virtual QUrl location() const = 0;
};
