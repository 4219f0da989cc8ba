#pragma once

#include "platform/Trash.h"

#include <utility>

/// The Mac's Trash: ".Trash" in the home folder, and ".Trashes/UID" at the top of every other volume.
class MacTrash : public Trash
{
public:
    explicit MacTrash(QString homeTrash) : m_homeTrash(std::move(homeTrash)) {}

    Result<TrashedItem> moveToTrash(const QString &path) override;
    Result<> canMoveToTrash(const QString &path) const override;
    Result<> putBack(const TrashedItem &item) override;
    QUrl location() const override { return QUrl::fromLocalFile(m_homeTrash); }
    std::optional<QString> volumeTrashFor(const QString &path) const override;

private:
    QString m_homeTrash;
};
