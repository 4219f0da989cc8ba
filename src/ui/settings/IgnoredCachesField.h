#pragma once

#include "ui/common/TextFields.h"

#include <QStringList>

/// The cache names that the Disk scan ignores. What is typed is a draft until Return.
class IgnoredCachesField : public TextField
{
    Q_OBJECT

public:
    explicit IgnoredCachesField(std::function<void(const QStringList &)> save);

    /// Shows them, unless the user is editing.
    void setStoredNames(const QStringList &names);

private:
    void fill(const QStringList &names);
    void commitIgnoredCaches();

    std::function<void(const QStringList &)> m_save;
    QStringList m_stored;
    /// The names that the draft began with.
    QStringList m_filled;
};
