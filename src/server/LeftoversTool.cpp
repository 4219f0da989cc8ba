#include "base/Json.h"
#include "base/JsonWriting.h"
#include "server/Figures.h"
#include "server/InexactTexts.h"
#include "server/Tools.h"

#include <functional>

namespace MCPServer {

namespace {

QJsonValue minutesOrNull(const QDateTime &now, const std::optional<QDateTime> &since)
{
    return jsonOrNull(since, [&](const QDateTime &time) { return minutesSince(time, now); });
}

QJsonObject describeOrphan(const QDateTime &now, const OrphanProcess &orphan)
{
    return {
        {u"pid"_s, orphan.pid},
        {u"summary"_s, orphan.summary},
        {u"commandLine"_s, orphan.commandLine},
        {u"workingDirectory"_s, orphan.workingDirectory},
        {u"cpuPercent"_s, rounded(orphan.cpuPercent)},
        {u"memoryMB"_s, megabytes(orphan.memoryBytes)},
        {u"minutesRunningAlone"_s, minutesOrNull(now, orphan.startedAt)},
        {u"why"_s, orphan.whyAlone},
        {u"howToEnd"_s, u"kill %1"_s.arg(orphan.pid)},
    };
}

QJsonObject describeChat(const QDateTime &now, const IdleChat &chat)
{
    return {
        {u"pid"_s, chat.pid},
        {u"title"_s, chat.title},
        {u"host"_s, chat.entrypoint},
        {u"workingDirectory"_s, chat.workingDirectory},
        {u"idleMinutes"_s, minutesSince(chat.idleSince, now)},
        {u"memoryMB"_s, megabytes(chat.totalBytes())},
        {u"chatMB"_s, megabytes(chat.chatBytes)},
        {u"childrenMB"_s, megabytes(chat.childBytes)},
        {u"children"_s, chat.childSummary},
        {u"howToEnd"_s, u"Close the chat (it resumes from its transcript), or kill %1"_s.arg(chat.pid)},
    };
}

QJsonObject describeSimulator(const QDateTime &now, const BootedSimulator &simulator)
{
    return {
        {u"udid"_s, simulator.udid},
        {u"name"_s, simulator.name},
        {u"runtime"_s, simulator.runtime},
        {u"apps"_s, jsonArray(simulator.apps)},
        {u"processes"_s, simulator.processCount},
        {u"memoryMB"_s, megabytes(simulator.memoryBytes)},
        {u"minutesSinceLastUse"_s, minutesOrNull(now, simulator.lastUsedAt)},
        {u"inUse"_s, jsonOrNull(simulator.inUse)},
        {u"howToEnd"_s, u"xcrun simctl shutdown "_s + simulator.udid},
    };
}

} // namespace

ToolOutcome leftovers(const Probe &probe, const QDateTime &now)
{
    const auto report = probe.leftovers();
    if (!report)
        return unreadableProcesses(u"what was left running is unknown."_s);
    return withInexactTextsMarked({
        {u"scannedAt"_s, isoText(report->scannedAt)},
        {u"totalMB"_s, megabytes(report->totalBytes())},
        {u"orphanedProcesses"_s, jsonArray(report->orphans, std::bind_front(describeOrphan, now))},
        {u"idleChats"_s, jsonArray(report->idleChats, std::bind_front(describeChat, now))},
        {u"simulators"_s, jsonArray(report->simulators, std::bind_front(describeSimulator, now))},
        {u"notes"_s, jsonArray(report->notes)},
    });
}

} // namespace MCPServer
