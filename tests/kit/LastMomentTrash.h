#pragma once

#include "platform/Host.h"
#include "platform/Trash.h"

#include <functional>
#include <memory>

/// The host's real Trash, which lets a test change things at the worst moment: after every check, right before the
/// move, and right after it.
class LastMomentTrash : public Trash
{
public:
    /// Puts itself in the place of the host's Trash.
    static std::shared_ptr<LastMomentTrash> in(Host &host)
    {
        auto trash = std::make_shared<LastMomentTrash>(host.trash);
        host.trash = trash;
        return trash;
    }

    explicit LastMomentTrash(std::shared_ptr<Trash> trash) : m_trash(std::move(trash)) {}

    /// Each runs once, at the next move.
    std::function<void()> beforeMove;
    std::function<void()> afterMove;

    Result<TrashedItem> moveToTrash(const QString &path) override
    {
        if (const auto change = std::exchange(beforeMove, {}))
            change();
        auto moved = m_trash->moveToTrash(path);
        if (const auto change = std::exchange(afterMove, {}); change && moved)
            change();
        return moved;
    }
    Result<> canMoveToTrash(const QString &path) const override { return m_trash->canMoveToTrash(path); }
    Result<> putBack(const TrashedItem &item) override { return m_trash->putBack(item); }
    QUrl location() const override { return m_trash->location(); }
    std::optional<QString> volumeTrashFor(const QString &path) const override { return m_trash->volumeTrashFor(path); }
    QList<Note> notesNaming(const QString &path) const override { return m_trash->notesNaming(path); }
    Result<> removeOrphanNote(const Note &note) const override { return m_trash->removeOrphanNote(note); }

private:
    std::shared_ptr<Trash> m_trash;
};
