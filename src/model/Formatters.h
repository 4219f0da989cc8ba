#pragma once

#include <QDateTime>
#include <QList>

struct ProjectSnapshot;

/// "512 MB", "1.5 GB", in units of 1024.
QString formattedMemory(quint64 bytes);

/// "now", "45m", "3h", "2d", rounded.
QString formattedInterval(qint64 minutes);

/// "just now", "7 min ago", "3 h ago", "2 d ago", cut off.
QString coarseAgo(const QDateTime &date, const QDateTime &now);

/// The project's name, shortened when it is a wp-env hash.
QString projectDisplayName(const ProjectSnapshot &project);

/// The path with the home folder written "~".
QString abbreviatedPath(const QString &path);

/// The host ports in Docker's ports column, in its order and with its repeats.
QList<int> publishedPorts(const QString &portsText);
