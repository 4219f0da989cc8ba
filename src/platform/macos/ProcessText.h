#pragma once

#include "platform/Processes.h"

// Readers of what ps and lsof print. Unless said otherwise, a line that cannot be read is left out, and so is a zombie.

/// For the columns "pid=,ppid=,uid=,nice=,stat=,tty=,lstart=,comm=". The executable's path is the last column.
QList<ProcessRecord> parseTable(const QByteArray &output);

/// For the columns "pid=,uid=,lstart=,state=,pcpu=,rss=,nice=".
QHash<int, ProcessUsage> parseProcessUsage(const QByteArray &output);

/// For the columns "pid=,ppid=,pcpu=,rss=,comm=".
QList<ProcessLoad> parseProcessLoad(const QByteArray &output);

/// For the columns "pid=,args=". Where one argument ends and the next begins is not in the text.
QHash<int, QString> parseProcessArguments(const QByteArray &output);

struct ProcessStart {
    QString startTime;
    bool hasEnded = false;
};

/// For the columns "uid=,lstart=,state=" of one process.
std::optional<ProcessStart> parseProcessStart(const QByteArray &output);

/// The first path that lsof names for each process.
QHash<int, QString> parseFirstPaths(const QByteArray &output);

/// Every path that lsof names for each process, in its order.
QHash<int, QStringList> parseOpenPaths(const QByteArray &output);

/// What lsof's fields "pftn" name for each process, besides its working folder, root and program: open files, mapped
/// files and libraries, and unix sockets bound to a path. The system there has no watch that a process holds open.
QHash<int, HeldFiles> parseHeldFiles(const QByteArray &output);

/// The ports in lsof's fields. Nothing when any line cannot be read: a missed listener would make a folder look idle.
std::optional<QList<ListeningPort>> parseListeningPorts(const QByteArray &output);
