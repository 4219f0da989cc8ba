#pragma once

#include "platform/Host.h"

#include <QHash>
#include <QSet>

#include <optional>

struct ProcessRelationships {
    QHash<int, int> parentByPID;
    QHash<int, QString> commandByPID;
    QHash<int, QString> pathByPID;
};

/// From rows that have a pid, a parent, a command and an executable.
template<typename Row>
ProcessRelationships relationshipsOf(const QList<Row> &rows)
{
    ProcessRelationships relationships;
    for (const Row &row : rows) {
        relationships.parentByPID.insert(row.pid, row.parentPID);
        relationships.commandByPID.insert(row.pid, row.command);
        if (!row.executablePath.isEmpty())
            relationships.pathByPID.insert(row.pid, row.executablePath);
    }
    return relationships;
}

/// Nothing when the process list cannot be read.
std::optional<ProcessRelationships> processRelationships(const Host &host);

/// The closest of the process's first 15 ancestors that is in `among`. Pid 1 is nobody's ancestor.
std::optional<int> nearestAncestor(int pid, const QSet<int> &among, const QHash<int, int> &parents);

/// The processes that run an agent's command-line tool.
QSet<int> agentChatPIDs(const ProcessRelationships &relationships);

/// Which agent, if any, is behind each process.
class AgentOrigins
{
public:
    enum class Kind { chat, app };

    struct Origin {
        Kind kind = Kind::chat;
        int pid = 0;
        QString name;
    };

    explicit AgentOrigins(ProcessRelationships relationships);

    bool isChat(int pid) const { return m_chats.contains(pid); }

    /// The nearest chat above the process, else the nearest agent application. No chat counts as started by a chat,
    /// and no part of an application as started by it.
    std::optional<Origin> startedBy(int pid) const;

private:
    ProcessRelationships m_relationships;
    QSet<int> m_chats;
    QSet<int> m_appParts;
};
