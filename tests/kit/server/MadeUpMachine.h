#pragma once

#include "server/Probe.h"

/// A machine that exists only as values.
struct MadeUpMachine {
    SnapshotScanResult snapshot;
    ProcessRelationships relationships;
    QHash<int, ProcessUsage> usage;
    QHash<int, QString> folders;
    QHash<int, QStringList> arguments;
    SystemPressure pressure;
    DiskInsightReport report;
    LeftoversReport leftovers;

    void addProcess(int pid, int parentPID, const QString &executable, const QString &folder = {});

    /// It shows the machine as it is at each question, and must not outlive it.
    MCPServer::Probe probe() const;
};
