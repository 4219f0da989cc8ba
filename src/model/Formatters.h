#pragma once

#include <QDateTime>
#include <QList>

struct ProjectSnapshot;

/// "512 MB", "1.5 GB", in units of 1024.
QString formattedMemory(quint64 bytes);

/// "512 bytes", "12 KB", "1.5 MB", "2.25 GB", in units of 1000, as file managers and Docker count.
QString formattedFileSize(quint64 bytes);

/// "7.5%", and from 10 on "142%".
QString formattedCPU(double percent);

/// "now", "45m", "3h", "2d", rounded.
QString formattedInterval(qint64 minutes);

/// "now", "45m ago".
QString formattedAgo(qint64 minutes);

/// "just now", "7 min ago", "3 h ago", "2 d ago", cut off.
QString coarseAgo(const QDateTime &date, const QDateTime &now);

/// The project's name, shortened when it is a wp-env hash.
QString projectDisplayName(const ProjectSnapshot &project);

/// The path with the home folder written "~".
QString abbreviatedPath(const QString &path);

/// The host ports in Docker's ports column, in its order and with its repeats.
QList<int> publishedPorts(const QString &portsText);
