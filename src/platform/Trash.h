#pragma once

#include "base/Result.h"

#include <QList>
#include <QUrl>

#include <optional>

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

    /// Whether `moveToTrash` would find a Trash for the item that it can make or use, asked without moving or making
    /// anything. The error is the sentence with which the move would fail.
    virtual Result<> canMoveToTrash(const QString &path) const = 0;

    /// Moves an item that `moveToTrash` moved back to where it came from, in one step and replacing nothing, then
    /// removes our note. After a failure the item is still in the Trash, with its note.
    virtual Result<> putBack(const TrashedItem &item) = 0;

    /// What to open to show the user the Trash.
    virtual QUrl location() const = 0;

    /// The Trash at the top of the item's volume, when the item would go there because the home Trash is on another
    /// volume. Nothing for the home Trash.
    virtual std::optional<QString> volumeTrashFor(const QString &path) const
    {
        Q_UNUSED(path);
        return std::nullopt;
    }

    /// A note in the Trash of where an item came from, and the place of the item that it stands for.
    struct Note {
        QString path;
        QString item;

        bool operator==(const Note &) const = default;
    };

    /// The notes that a move of the item would sit beside, and that name the item's path as where they came from,
    /// whether or not the item is there now. A Trash that keeps no notes has none.
    virtual QList<Note> notesNaming(const QString &path) const
    {
        Q_UNUSED(path);
        return {};
    }

    /// Removes a note whose item is not in the Trash, as one is left when a move is cut short between the two.
    /// A note whose item is there stays.
    virtual Result<> removeOrphanNote(const Note &note) const
    {
        Q_UNUSED(note);
        return Failure{QStringLiteral("This Trash keeps no notes.")};
    }
};
