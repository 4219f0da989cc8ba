#pragma once

#include "kit/Sandbox.h"
#include "model/AppSettings.h"

/// Long enough ago for any check of idleness in the default settings.
inline constexpr auto longAgo = 72h;

/// A real checkout.
struct Checkout {
    QString path;
    /// How long ago Git is told that its commands here ran.
    std::chrono::seconds age = longAgo;

    /// Runs Git here, expects it to succeed, and gives its trimmed output.
    QString git(const QStringList &arguments) const;
    /// Writes a file and gives its path.
    QString write(const QString &relativePath, const QByteArray &contents = "text\n") const;
    /// Writes a file and commits everything.
    void commit(const QString &relativePath, const QByteArray &contents = "text\n") const;
    QString head() const { return git({u"rev-parse"_s, u"HEAD"_s}); }
    bool exists() const;
};

/// A main checkout on "main" with one pushed commit and a bare remote.
struct Repository : Checkout {
    /// A worktree on a new branch with no commit of its own, at `folder` or beside the repository.
    Checkout worktree(const QString &branch, const QString &folder = {}) const;
    /// The same with one commit, pushed.
    Checkout pushedWorktree(const QString &branch, const QString &folder = {}) const;
    /// The same, and merged into origin's main.
    Checkout mergedWorktree(const QString &branch, const QString &folder = {}) const;
    /// Moves one of its worktrees beside it, to a name that is bytes and need not be valid UTF-8.
    Checkout movedWorktree(const Checkout &tree, const QByteArray &name) const;
};

/// The test's project root, "Work" in its home folder.
struct Workspace {
    QString root = Sandbox::home() + u"/Work"_s;

    Repository repository(const QString &name, std::chrono::seconds age = longAgo) const;
    /// Settings that scan this root and never fetch.
    AppSettings settings() const { return {.projectRoots = {root}, .fetchesRemotesForMergeDetection = false}; }
};
