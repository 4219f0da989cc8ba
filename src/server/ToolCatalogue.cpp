#include "server/ToolCatalogue.h"

#include "base/JsonWriting.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace MCPServer {

namespace {

struct Argument {
    QString name;
    QString type;
    QString description;
};

struct ToolDefinition {
    QString name;
    QString title;
    QString description;
    QList<Argument> arguments;
    QStringList required;
    ToolOutcome (*call)(const QJsonObject &arguments, const Probe &probe);
};

bool isTrue(const QJsonValue &value)
{
    return value.toBool() || value.toDouble() == 1;
}

/// The whole part of a number, or a text of digits. Anything else, and what does not fit, is 0.
qint64 integerIn(const QJsonValue &value)
{
    static const QRegularExpression digits(uR"(\A[+-]?[0-9]+\z)"_s);
    if (value.isString())
        return digits.match(value.toString()).hasMatch() ? value.toString().toLongLong() : 0;
    const double number = value.toDouble();
    return value.toInteger(std::abs(number) < double(std::numeric_limits<qint64>::max()) ? qint64(number) : 0);
}

ToolOutcome callRunning(const QJsonObject &arguments, const Probe &probe)
{
    return running({.project = {arguments[u"project"].toString()}, .includeIdle = isTrue(arguments[u"include_idle"])},
                   probe);
}

ToolOutcome callExplain(const QJsonObject &arguments, const Probe &probe)
{
    const qint64 pid = integerIn(arguments[u"pid"]);
    if (pid < 1)
        return Failure{ToolProblem{u"pid must be a positive integer."_s}};
    return explain(pid, probe);
}

ToolOutcome callMachineLoad(const QJsonObject &, const Probe &probe)
{
    return machineLoad(probe);
}

ToolOutcome callDisk(const QJsonObject &arguments, const Probe &probe)
{
    const DiskQuery query{
        .project = {arguments[u"project"].toString()},
        .includeAll = isTrue(arguments[u"include_all_worktrees"]),
        .refresh = isTrue(arguments[u"refresh"]),
    };
    return disk(query, probe, QDateTime::currentDateTimeUtc());
}

ToolOutcome callLeftovers(const QJsonObject &, const Probe &probe)
{
    return leftovers(probe, QDateTime::currentDateTimeUtc());
}

const QList<ToolDefinition> catalogue{
    {
        .name = u"tessarune_running"_s,
        .title = u"What's running, by project"_s,
        .description =
            u"What the Tessarune dashboard shows: CPU and memory per project and worktree, with every process and container behind each number. Processes an agent chat started (ffmpeg, a headless Chrome) are filed under the chat's worktree; their own folder is listed beside it. Takes a full scan, about ten seconds."_s,
        .arguments = {{u"project"_s, u"string"_s, u"Only projects whose name or path contains this text."_s},
                      {u"include_idle"_s, u"boolean"_s, u"Also list worktrees with nothing running. Default false."_s}},
        .call = callRunning,
    },
    {
        .name = u"tessarune_explain_process"_s,
        .title = u"Why a process is where it is"_s,
        .description =
            u"One process by pid: its command, folder, parent chain, the agent chat or app that started it, and the project and worktree Tessarune files it under, with the rule that put it there."_s,
        .arguments = {{u"pid"_s, u"integer"_s, u"Process id."_s}},
        .required = {u"pid"_s},
        .call = callExplain,
    },
    {
        .name = u"tessarune_machine_load"_s,
        .title = u"Whole-Mac load"_s,
        .description =
            u"Every process on the Mac grouped into apps, top CPU first, with how much of the total agents (Claude, Codex…) started. For when the fans are loud and the dashboard says your dev work is quiet. Fast; no scan."_s,
        .call = callMachineLoad,
    },
    {
        .name = u"tessarune_disk"_s,
        .title = u"Where the disk went"_s,
        .description =
            u"Disk usage worth a cleanup, at a glance: every Git worktree with its size, branch, PR state on GitHub (merged, closed, open), modified and untracked file counts, last commit age and any process working in it, flagged safe to remove when merged and fully clean; Docker's reclaimable space and the real on-disk size of its disk image; what agent tooling (~/.codex, ~/.claude, uv…) holds; LaunchAgents "
            "that restart in a loop or flood a log, with their app's signature check. Mounted folders are never counted. Answers from the app's background scan when it is under six hours old; otherwise scans, which takes a minute or two. Read-only: it suggests, never deletes."_s,
        .arguments = {{u"project"_s, u"string"_s,
                       u"Only worktrees of projects whose name or path contains this text; the summary then speaks "
                       "of them alone."_s},
                      {u"include_all_worktrees"_s, u"boolean"_s,
                       u"List every worktree, not only the actionable ones and the ten largest. Default false."_s},
                      {u"refresh"_s, u"boolean"_s,
                       u"Scan now instead of using a report from the last six hours. Default false."_s}},
        .call = callDisk,
    },
    {
        .name = u"tessarune_leftovers"_s,
        .title = u"What AI work left running"_s,
        .description =
            u"Memory that finished or abandoned work still holds: booted iOS simulators (with what runs in them, when they were last used, and whether anything uses them now), dev processes still running after their chat or terminal closed, and Claude Code chats idle for an hour or more with the MCP servers they keep alive. Memory is the footprint Activity Monitor shows, swapped pages included. Read-only: each "
            "entry says how to end it; the Tessarune app does it after a confirm. Fast; no project scan."_s,
        .call = callLeftovers,
    },
};

QJsonObject describe(const ToolDefinition &tool)
{
    QJsonObject properties;
    for (const auto &[name, type, description] : tool.arguments)
        properties.insert(name, QJsonObject{{u"type"_s, type}, {u"description"_s, description}});
    QJsonObject schema{{u"type"_s, u"object"_s}, {u"properties"_s, properties}, {u"additionalProperties"_s, false}};
    if (!tool.required.isEmpty())
        schema.insert(u"required", jsonArray(tool.required));
    return {
        {u"name"_s, tool.name},
        {u"title"_s, tool.title},
        {u"description"_s, tool.description},
        {u"inputSchema"_s, schema},
        {u"annotations"_s, QJsonObject{{u"readOnlyHint"_s, true}, {u"openWorldHint"_s, false}}},
    };
}

} // namespace

QJsonArray toolDefinitions()
{
    return jsonArray(catalogue, describe);
}

std::optional<ToolOutcome> callTool(const QString &name, const QJsonObject &arguments, const Probe &probe)
{
    const ToolDefinition *tool = findBy(catalogue, &ToolDefinition::name, name);
    return tool ? std::optional(tool->call(arguments, probe)) : std::nullopt;
}

} // namespace MCPServer
