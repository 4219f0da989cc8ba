#pragma once

#include <QStringList>

#include <optional>

// Each gives a program's absolute path and its arguments, or nothing when no such program is installed.

/// Opens the user's terminal in the folder, runs `command` there unless it is empty, and leaves a shell.
std::optional<QStringList> terminalCommand(const QString &home, const QString &folder, const QStringList &command);

std::optional<QStringList> applicationCommand(const QString &home, const QString &bundleID,
                                              const std::optional<QString> &folder);
