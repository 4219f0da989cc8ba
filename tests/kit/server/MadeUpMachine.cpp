#include "kit/server/MadeUpMachine.h"

#include "base/Paths.h"

void MadeUpMachine::addProcess(int pid, int parentPID, const QString &executable, const QString &folder)
{
    relationships.parentByPID.insert(pid, parentPID);
    relationships.commandByPID.insert(pid, lastPathComponent(executable));
    relationships.pathByPID.insert(pid, executable);
    folders.insert(pid, folder);
}

MCPServer::Probe MadeUpMachine::probe() const
{
    return {
        .scan = [this] { return snapshot; },
        .relationships = [this] { return relationships; },
        .usage = [this] { return usage; },
        .workingDirectory = [this](int pid) { return folders.value(pid); },
        .arguments = [this](const QList<int> &) { return arguments; },
        .machineLoad = [this] { return pressure; },
        .diskInsight = [this](auto maxAge) { return MCPServer::Probe::DiskInsight{report, maxAge.has_value()}; },
        .leftovers = [this] { return leftovers; },
    };
}
