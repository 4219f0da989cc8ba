#pragma once

#include <QString>

/// The session log. Any thread may write to it. Before `start` and after `shutdownCleanly`, lines go nowhere.
namespace Log {

/// Opens the log in `folder`, moving a large one aside, and marks the session as running.
void start(const QString &folder);
void shutdownCleanly();

/// The log file that `start` opens in `folder`.
QString fileURL(const QString &folder);

void info(const QString &message);
void warn(const QString &message);
void error(const QString &message);

} // namespace Log
