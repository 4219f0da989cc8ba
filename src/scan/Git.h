#pragma once

#include "platform/Programs.h"

#include <atomic>
#include <memory>

/// Runs Git in a folder so that it only does what it was asked: it takes no optional lock, starts no file monitor and
/// no hook, shows no signature, reaches no remote, never prompts, and is not led to another repository by our
/// environment. The status needs more care than this: see `gitStatus`.
ShellOutcome runGit(const Programs &programs, const QString &folder, const QStringList &arguments,
                    std::chrono::milliseconds timeout, const QMap<QString, QString> &environment = {});

/// Git for one repository, given by the top of a checkout or by its Git folder. When that repository is damaged, Git
/// fails, and does not answer for another one further up.
struct Git {
    Programs programs;
    QString folder;
    std::chrono::milliseconds timeout;
    /// Counts the runs that did not finish in time, when given, so that a scan can say that it could not see all.
    std::shared_ptr<std::atomic<int>> timedOutRuns = {};

    ShellOutcome run(const QStringList &arguments, QMap<QString, QString> environment = {}) const;
    /// What a successful run printed, or Git's reason.
    Result<QByteArray> output(const QStringList &arguments, const QMap<QString, QString> &environment = {}) const;
    /// Git's reason for a run that did not succeed.
    static QString failureOf(const ShellOutcome &outcome);

    /// The keys that match the pattern and that the repository sets itself, as opposed to the user or the system.
    Result<QStringList> ownConfigurationKeys(const QString &pattern) const;
};

/// The reason given for output that is not what Git prints.
QString unreadableGitOutput();

/// The fields of output in which each one ends with `terminator`. Nothing when the last is cut off.
std::optional<QByteArrayList> terminatedFields(const QByteArray &output, char terminator);

/// Whether the text is the full name of a Git object.
bool isObjectName(const QByteArray &text);
