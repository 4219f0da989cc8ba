#include "runtime/JobTrees.h"

#include "platform/AgentTools.h"

#include <QMap>

#include <unistd.h>

namespace {

bool isEligible(const ProcessRecord &process)
{
    return process.pid >= 2 && process.pid != getpid() && process.userID == int(getuid())
        && !agentCLINames.contains(process.command.toLower());
}

int topOfJob(ProcessRecord process, const ProcessesByPID &table, Priorities &priorities)
{
    for (int climbed = 0; climbed < mostAncestors; ++climbed) {
        const auto parent = table.find(process.parentPID);
        if (parent == table.end() || !isEligible(*parent) || parent->leadsTerminalSession
            || priorities.standsAboveJob(*parent, process, table))
            break;
        process = *parent;
    }
    return process.pid;
}

} // namespace

QList<ProcessRecord> jobTrees(const QList<int> &pids, const ProcessesByPID &table, Priorities &priorities)
{
    QHash<int, QList<int>> children;
    for (const ProcessRecord &process : table)
        children[process.parentPID] << process.pid;

    QList<int> pending;
    for (const int pid : pids) {
        if (const ProcessRecord process = table.value(pid); isEligible(process))
            pending << topOfJob(process, table, priorities);
    }

    QMap<int, ProcessRecord> members;
    while (!pending.isEmpty()) {
        const ProcessRecord process = table.value(pending.takeLast());
        if (members.contains(process.pid) || !isEligible(process))
            continue;
        members.insert(process.pid, process);
        pending << children.value(process.pid);
    }
    return members.values();
}
