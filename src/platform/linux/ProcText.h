#pragma once

#include "platform/Processes.h"

#include <QHash>
#include <QStringList>

#include <optional>

/// What /proc/PID/stat says, and whose process it is.
struct ProcStat {
    int pid = 0;
    /// Cut by the kernel at 15 bytes.
    QByteArray name;
    char state = 0;
    int parentPID = 0;
    int sessionID = 0;
    int terminal = 0;
    /// The kernel's PF_ flags.
    quint32 flags = 0;
    /// User and system time.
    quint64 cpuTicks = 0;
    int nice = 0;
    int threadCount = 0;
    /// Since boot.
    quint64 startTicks = 0;
    quint64 residentPages = 0;
    /// Not in the text: the owner of the process's folder.
    int userID = 0;

    /// A process whose first thread has ended looks like a zombie while the others work on.
    bool hasEnded() const { return (state == 'Z' || state == 'X') && threadCount <= 1; }
    /// A worker of the kernel itself, such as "kworker/u8:2": nobody can quit it, and no program of the user's runs
    /// in it.
    bool isKernelThread() const;
};

std::optional<ProcStat> parseProcStat(QByteArrayView text);

/// The port of each listening socket in /proc/net/tcp or tcp6, by inode. Nothing when a line cannot be read.
std::optional<QHash<quint64, int>> parseListeningSockets(const QByteArray &text);

QStringList parseCommandLine(const QByteArray &text);

/// The paths of the files mapped in /proc/PID/maps, once each, as bytes. Memory that no file backs has none.
QByteArrayList parseMappedPaths(const QByteArray &text);

/// The path of each unix socket in /proc/net/unix that is bound to one, by inode. Nothing when a line cannot be read.
std::optional<QHash<quint64, QByteArray>> parseBoundUnixSockets(const QByteArray &text);

/// What an inotify descriptor watches, from its /proc/PID/fdinfo entry.
QList<WatchedFile> parseInotifyWatches(const QByteArray &text);
/// The device as `stat` gives it, from the kernel's own encoding of it, which /proc and the socket diagnostics give.
quint64 deviceFromKernel(quint32 device);

/// The path of the group that systemd manages, from /proc/PID/cgroup. Empty when there is none.
QString parseControlGroup(const QByteArray &text);

/// The mounts in /proc/PID/mountinfo. Nothing when a line cannot be read.
std::optional<QList<Mount>> parseMountTable(const QByteArray &text);
