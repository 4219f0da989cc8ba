#pragma once

#include <QString>

#include <optional>

/// One process that a scan lists, once for each of its ports.
struct ProcessListener {
    int pid = 0;
    QString command;
    /// Above 0 the port it listens on; 0 for an agent chat; below 0 for a busy process that a chat started.
    int port = 0;
    /// The folder it works in, or its chat's folder when a chat started it.
    QString workingDirectory;
    QString ownWorkingDirectory;
    /// The same folder as the path of a checkout spells it, when the working folder reaches that checkout another way:
    /// through a bind mount, or by a second name. The scan sets it as it files the process.
    QString filedUnder;

    double cpuPercent = 0;
    quint64 residentMemoryBytes = 0;
    QString state;
    int nice = 0;

    QString startTime;
    QString startStamp;
    int userID = 0;

    QString executablePath;
    /// The application it was started from.
    QString parentApp;
    /// The application or desktop service it is a part of.
    QString owningApp;
    /// The agent whose chat started it.
    QString agentChat;

    QString id() const;
    /// The folder by which it is filed.
    const QString &filingPath() const { return filedUnder.isEmpty() ? workingDirectory : filedUnder; }
    bool isAgentChat() const { return port == 0; }
    bool isStopped() const { return state.contains(u'T', Qt::CaseInsensitive); }
    QString portDisplay() const;
    std::optional<QString> ownerName() const;
    /// Of a listener outside every project: it is no part of the system or of an application.
    bool isStray() const;

    bool operator==(const ProcessListener &) const = default;
};
