#pragma once

#include "platform/Host.h"
#include "runtime/Leftovers.h"
#include "runtime/ProcessForest.h"

namespace LeftoverScanner {

/// The status file that an agent keeps for one chat.
struct SessionFile {
    int pid = 0;
    std::optional<QString> cwd;
    std::optional<QString> procStart;
    std::optional<QString> name;
    std::optional<QString> status;
    /// Both in milliseconds since 1970.
    std::optional<double> statusUpdatedAt;
    std::optional<double> updatedAt;
    std::optional<QString> entrypoint;

    bool isIdle() const { return status == u"idle"; }
    std::optional<double> stamp() const { return statusUpdatedAt ? statusUpdatedAt : updatedAt; }
};

std::optional<SessionFile> parseSession(const QByteArray &bytes);
std::optional<SessionFile> readSession(const QString &path);

/// Whether the process runs the agent whose status files these are, as its executable or its arguments tell. A file
/// may name any process, and only the agent's own may be offered to be ended.
bool runsTheAgent(const Host &host, const ProcessRow &process);

/// The chats that have called themselves idle for an hour and whose descendants are quiet.
QList<IdleChat> idleChats(const Host &host, const ProcessForest &processes, const QDateTime &now);

} // namespace LeftoverScanner
