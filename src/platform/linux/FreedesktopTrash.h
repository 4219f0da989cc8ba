#pragma once

#include "platform/Trash.h"

#include <utility>

/// The Trash that Linux desktops share: the item in "files", and in "info" a note of where it came from.
class FreedesktopTrash : public Trash
{
public:
    explicit FreedesktopTrash(QString homeTrash) : m_homeTrash(std::move(homeTrash)) {}

    Result<TrashedItem> moveToTrash(const QString &path) override;
    Result<> canMoveToTrash(const QString &path) const override;
    Result<> putBack(const TrashedItem &item) override;
    QUrl location() const override;
    std::optional<QString> volumeTrashFor(const QString &path) const override;
    QList<Note> notesNaming(const QString &path) const override;
    Result<> removeOrphanNote(const Note &note) const override;

private:
    /// The Trash that takes the item, and the path its notes give for it.
    std::pair<QString, QString> trashFor(const QString &item) const;

    QString m_homeTrash;
};
