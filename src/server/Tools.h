#pragma once

#include "base/Literals.h"
#include "base/Result.h"
#include "server/Probe.h"

#include <QJsonObject>

// The five tools, each in a file of its own. None of them changes anything.

namespace MCPServer {

/// The sentence that the agent is shown, with "isError", when a tool cannot answer.
struct ToolProblem {
    QString message;
};

using ToolOutcome = Result<QJsonObject, ToolProblem>;

/// Keeps what has the text in its project's name or in its path, whatever the case. An empty one keeps everything.
struct ProjectFilter {
    QString text;

    bool keeps(const QString &name, const QString &path) const
    {
        return name.contains(text, Qt::CaseInsensitive) || path.contains(text, Qt::CaseInsensitive);
    }
};

struct RunningQuery {
    ProjectFilter project;
    bool includeIdle = false;
};

struct DiskQuery {
    ProjectFilter project;
    bool includeAll = false;
    bool refresh = false;
};

QJsonObject running(const RunningQuery &query, const Probe &probe);
ToolOutcome explain(qint64 pid, const Probe &probe);
ToolOutcome machineLoad(const Probe &probe);
QJsonObject disk(const DiskQuery &query, const Probe &probe, const QDateTime &now);
ToolOutcome leftovers(const Probe &probe, const QDateTime &now);

/// For a tool that has nothing to say without the process list.
inline Failure<ToolProblem> unreadableProcesses(const QString &consequence)
{
    return {{u"The process list could not be read, so "_s + consequence}};
}

} // namespace MCPServer
