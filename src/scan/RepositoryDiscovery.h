#pragma once

#include <QStringList>

/// A repository as the file system shows it, before Git is asked.
struct FoundRepository {
    QString commonFolder;
    /// Its checkouts below the project roots, at least one.
    QStringList checkouts;
    /// The one of them that is no linked worktree, or empty.
    QString mainCheckout;
};

/// The repositories that have a checkout at most four levels below one of the roots, once each.
QList<FoundRepository> findRepositories(const QStringList &roots);
