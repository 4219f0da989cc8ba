#include "scan/ProcessRelationships.h"

#include "platform/Processes.h"
#include "scan/AgentNames.h"

std::optional<ProcessRelationships> processRelationships(const Host &host)
{
    const auto table = host.processes->processTable();
    return table ? std::optional(relationshipsOf(*table)) : std::nullopt;
}

std::optional<int> nearestAncestor(int pid, const QSet<int> &among, const QHash<int, int> &parents)
{
    constexpr int mostAncestors = 15;
    for (int step = 0; step < mostAncestors; ++step) {
        pid = parents.value(pid);
        if (pid < 2)
            break;
        if (among.contains(pid))
            return pid;
    }
    return std::nullopt;
}

QSet<int> agentChatPIDs(const ProcessRelationships &relationships)
{
    QSet<int> chats;
    for (const auto &[pid, command] : relationships.commandByPID.asKeyValueRange()) {
        if (isAgentCLI(command, relationships.pathByPID.value(pid)))
            chats << pid;
    }
    return chats;
}

AgentOrigins::AgentOrigins(ProcessRelationships relationships)
    : m_relationships(std::move(relationships)), m_chats(agentChatPIDs(m_relationships))
{
    for (const auto &[pid, path] : std::as_const(m_relationships.pathByPID).asKeyValueRange()) {
        if (agentAppName(path))
            m_appParts << pid;
    }
}

std::optional<AgentOrigins::Origin> AgentOrigins::startedBy(int pid) const
{
    const QHash<int, int> &parents = m_relationships.parentByPID;
    if (const auto chat = isChat(pid) ? std::nullopt : nearestAncestor(pid, m_chats, parents))
        return Origin{Kind::chat, *chat, m_relationships.commandByPID.value(*chat)};
    if (const auto app = m_appParts.contains(pid) ? std::nullopt : nearestAncestor(pid, m_appParts, parents))
        return Origin{Kind::app, *app, *agentAppName(m_relationships.pathByPID.value(*app))};
    return std::nullopt;
}
