#pragma once

#include <QStringList>

#include <optional>

/// What the user asked to keep: the never-clean folders of the settings, and whatever a keep marker covers.
class Protection
{
public:
    /// The folders are resolved now. An entry may begin with "~"; one that is relative or is "/" protects nothing.
    Protection(const QStringList &protectedPaths, const QString &home);

    /// Why the item must stay: it overlaps a never-clean folder, or a marker lies in it or in a folder above it, up
    /// to and including `root`.
    std::optional<QString> protectionReason(const QString &path, const QString &root) const;

    /// The same, and also a marker anywhere deeper inside the item. This walks the item's tree.
    std::optional<QString> deepProtectionReason(const QString &path, const QString &root) const;

private:
    QStringList m_folders;
};
