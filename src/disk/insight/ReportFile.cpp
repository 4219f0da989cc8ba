#include "disk/insight/ReportFile.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/JsonWriting.h"
#include "base/Literals.h"

#include <QFileInfo>

namespace {

QString reportPath(const QString &supportFolder)
{
    return supportFolder + u"/disk-insight.json"_s;
}

QJsonObject encodeProcess(const ProcessRef &process)
{
    return {{u"pid"_s, process.pid}, {u"name"_s, process.name}};
}

ProcessRef decodeProcess(JsonReader &reader)
{
    return {reader.required<int>(u"pid"), reader.required<QString>(u"name")};
}

QJsonObject encodeShared(const SharedFiles &shared)
{
    return {{u"group"_s, shared.group},
            {u"links"_s, shared.links},
            {u"allLinks"_s, shared.allLinks},
            {u"bytes"_s, jsonBytes(shared.bytes)}};
}

SharedFiles decodeShared(JsonReader &reader)
{
    return {reader.required<qint64>(u"group"), reader.required<qint64>(u"links"), reader.required<qint64>(u"allLinks"),
            reader.required<quint64>(u"bytes")};
}

QJsonObject encodeWorktree(const WorktreeStorage &worktree)
{
    return {
        {u"path"_s, worktree.path},
        {u"projectName"_s, worktree.projectName},
        {u"branch"_s, worktree.branch},
        {u"isMainCheckout"_s, worktree.isMainCheckout},
        {u"bytes"_s, jsonOrLeftOut(worktree.bytes, jsonBytes)},
        {u"mergedInto"_s, jsonOrLeftOut(worktree.mergedInto)},
        {u"pullRequest"_s, jsonOrLeftOut(worktree.pullRequest, &PullRequestRef::encode)},
        {u"modifiedCount"_s, jsonOrLeftOut(worktree.modifiedCount)},
        {u"untrackedCount"_s, jsonOrLeftOut(worktree.untrackedCount)},
        {u"cacheFolderCount"_s, jsonOrLeftOut(worktree.cacheFolderCount)},
        {u"unpushedCount"_s, jsonOrLeftOut(worktree.unpushedCount)},
        {u"lastCommitAt"_s, jsonOrLeftOut(worktree.lastCommitAt, isoText)},
        {u"inUseBy"_s, jsonArray(worktree.inUseBy, encodeProcess)},
        {u"sharedFiles"_s,
         worktree.sharedFiles.isEmpty() ? QJsonValue(QJsonValue::Undefined)
                                        : jsonArray(worktree.sharedFiles, encodeShared)},
        {u"useIsKnown"_s, worktree.useIsKnown ? QJsonValue(QJsonValue::Undefined) : QJsonValue(false)},
        {u"passedTrashChecks"_s, worktree.passedTrashChecks ? QJsonValue(true) : QJsonValue(QJsonValue::Undefined)},
        {u"keptBecause"_s, jsonOrLeftOut(worktree.keptBecause)},
    };
}

WorktreeStorage decodeWorktree(JsonReader &reader)
{
    return {
        .path = reader.required<QString>(u"path"),
        .projectName = reader.required<QString>(u"projectName"),
        .branch = reader.required<QString>(u"branch"),
        .isMainCheckout = reader.required<bool>(u"isMainCheckout"),
        .bytes = reader.optional<quint64>(u"bytes"),
        .mergedInto = reader.optional<QString>(u"mergedInto"),
        .pullRequest = reader.optionalObject(u"pullRequest", PullRequestRef::decode),
        .modifiedCount = reader.optional<qint64>(u"modifiedCount"),
        .untrackedCount = reader.optional<qint64>(u"untrackedCount"),
        .cacheFolderCount = reader.optional<qint64>(u"cacheFolderCount"),
        .unpushedCount = reader.optional<qint64>(u"unpushedCount"),
        .lastCommitAt = reader.optional<QDateTime>(u"lastCommitAt"),
        .inUseBy = reader.requiredList(u"inUseBy", decodeProcess),
        .sharedFiles = reader.optional<QJsonArray>(u"sharedFiles") ? reader.requiredList(u"sharedFiles", decodeShared)
                                                                   : QList<SharedFiles>(),
        .useIsKnown = reader.optional<bool>(u"useIsKnown").value_or(true),
        // A report saved before these checks existed has not been through them.
        .passedTrashChecks = reader.optional<bool>(u"passedTrashChecks").value_or(false),
        .keptBecause = reader.optional<QString>(u"keptBecause"),
    };
}

QJsonObject encodeCategory(const DockerDiskUsage::Category &category)
{
    return {
        {u"type"_s, category.type},
        {u"totalCount"_s, category.totalCount},
        {u"activeCount"_s, category.activeCount},
        {u"sizeBytes"_s, jsonBytes(category.sizeBytes)},
        {u"reclaimableBytes"_s, jsonBytes(category.reclaimableBytes)},
    };
}

DockerDiskUsage::Category decodeCategory(JsonReader &reader)
{
    return {
        .type = reader.required<QString>(u"type"),
        .totalCount = reader.required<qint64>(u"totalCount"),
        .activeCount = reader.required<qint64>(u"activeCount"),
        .sizeBytes = reader.required<quint64>(u"sizeBytes"),
        .reclaimableBytes = reader.required<quint64>(u"reclaimableBytes"),
    };
}

QJsonObject encodeDocker(const DockerDiskUsage &docker)
{
    return {
        {u"categories"_s, jsonArray(docker.categories, encodeCategory)},
        {u"daemonAnswered"_s, docker.daemonAnswered},
        {u"diskImagePath"_s, jsonOrLeftOut(docker.diskImagePath)},
        {u"diskImageOnDiskBytes"_s, jsonOrLeftOut(docker.diskImageOnDiskBytes, jsonBytes)},
        {u"diskImageApparentBytes"_s, jsonOrLeftOut(docker.diskImageApparentBytes, jsonBytes)},
        {u"dataFolderOnDiskBytes"_s, jsonOrLeftOut(docker.dataFolderOnDiskBytes, jsonBytes)},
    };
}

DockerDiskUsage decodeDocker(JsonReader &reader)
{
    return {
        .categories = reader.requiredList(u"categories", decodeCategory),
        .daemonAnswered = reader.required<bool>(u"daemonAnswered"),
        .diskImagePath = reader.optional<QString>(u"diskImagePath"),
        .diskImageOnDiskBytes = reader.optional<quint64>(u"diskImageOnDiskBytes"),
        .diskImageApparentBytes = reader.optional<quint64>(u"diskImageApparentBytes"),
        .dataFolderOnDiskBytes = reader.optional<quint64>(u"dataFolderOnDiskBytes"),
    };
}

QJsonObject encodePart(const ToolingHolder::Part &part)
{
    return {{u"name"_s, part.name}, {u"bytes"_s, jsonBytes(part.bytes)}};
}

ToolingHolder::Part decodePart(JsonReader &reader)
{
    return {reader.required<QString>(u"name"), reader.required<quint64>(u"bytes")};
}

QJsonObject encodeHolder(const ToolingHolder &holder)
{
    return {
        {u"path"_s, holder.path},
        {u"tool"_s, holder.tool},
        {u"bytes"_s, jsonBytes(holder.bytes)},
        {u"parts"_s, jsonArray(holder.parts, encodePart)},
    };
}

ToolingHolder decodeHolder(JsonReader &reader)
{
    return {
        .path = reader.required<QString>(u"path"),
        .tool = reader.required<QString>(u"tool"),
        .bytes = reader.required<quint64>(u"bytes"),
        .parts = reader.requiredList(u"parts", decodePart),
    };
}

QJsonObject encodeRepeatedLine(const LaunchAgentProblem::RepeatedLine &repeated)
{
    return {
        {u"logPath"_s, repeated.logPath}, {u"logBytes"_s, jsonBytes(repeated.logBytes)},
        {u"line"_s, repeated.line},       {u"count"_s, repeated.count},
        {u"sampled"_s, repeated.sampled},
    };
}

LaunchAgentProblem::RepeatedLine decodeRepeatedLine(JsonReader &reader)
{
    return {
        .logPath = reader.required<QString>(u"logPath"),
        .logBytes = reader.required<quint64>(u"logBytes"),
        .line = reader.required<QString>(u"line"),
        .count = reader.required<qint64>(u"count"),
        .sampled = reader.required<qint64>(u"sampled"),
    };
}

QJsonObject encodeLaunchAgent(const LaunchAgentProblem &agent)
{
    return {
        {u"label"_s, agent.label},
        {u"plistPath"_s, agent.plistPath},
        {u"program"_s, agent.program},
        {u"state"_s, jsonOrLeftOut(agent.state)},
        {u"runs"_s, jsonOrLeftOut(agent.runs)},
        {u"lastExitCode"_s, jsonOrLeftOut(agent.lastExitCode)},
        {u"restartsRepeatedly"_s, agent.restartsRepeatedly},
        {u"repeatedLine"_s, jsonOrLeftOut(agent.repeatedLine, encodeRepeatedLine)},
        {u"signatureProblem"_s, jsonOrLeftOut(agent.signatureProblem)},
        {u"appPath"_s, jsonOrLeftOut(agent.appPath)},
    };
}

LaunchAgentProblem decodeLaunchAgent(JsonReader &reader)
{
    return {
        .label = reader.required<QString>(u"label"),
        .plistPath = reader.required<QString>(u"plistPath"),
        .program = reader.required<QString>(u"program"),
        .state = reader.optional<QString>(u"state"),
        .runs = reader.optional<qint64>(u"runs"),
        .lastExitCode = reader.optional<QString>(u"lastExitCode"),
        .restartsRepeatedly = reader.required<bool>(u"restartsRepeatedly"),
        .repeatedLine = reader.optionalObject(u"repeatedLine", decodeRepeatedLine),
        .signatureProblem = reader.optional<QString>(u"signatureProblem"),
        .appPath = reader.optional<QString>(u"appPath"),
    };
}

QJsonObject encodeReport(const DiskInsightReport &report)
{
    return {
        {u"scannedAt"_s, isoText(report.scannedAt)},
        {u"freeBytes"_s, jsonOrLeftOut(report.freeBytes, jsonBytes)},
        {u"capacityBytes"_s, jsonOrLeftOut(report.capacityBytes, jsonBytes)},
        {u"worktrees"_s, jsonArray(report.worktrees, encodeWorktree)},
        {u"docker"_s, jsonOrLeftOut(report.docker, encodeDocker)},
        {u"tooling"_s, jsonArray(report.tooling, encodeHolder)},
        {u"launchAgents"_s, jsonArray(report.launchAgents, encodeLaunchAgent)},
        {u"skippedMounts"_s, jsonArray(report.skippedMounts)},
        {u"notes"_s, jsonArray(report.notes)},
    };
}

DiskInsightReport decodeReport(JsonReader &reader)
{
    return {
        .scannedAt = reader.required<QDateTime>(u"scannedAt"),
        .freeBytes = reader.optional<quint64>(u"freeBytes"),
        .capacityBytes = reader.optional<quint64>(u"capacityBytes"),
        .worktrees = reader.requiredList(u"worktrees", decodeWorktree),
        .docker = reader.optionalObject(u"docker", decodeDocker),
        .tooling = reader.requiredList(u"tooling", decodeHolder),
        .launchAgents = reader.requiredList(u"launchAgents", decodeLaunchAgent),
        .skippedMounts = reader.required<QStringList>(u"skippedMounts"),
        .notes = reader.required<QStringList>(u"notes"),
    };
}

} // namespace

SavedReport readSavedReport(const QString &supportFolder)
{
    const QString path = reportPath(supportFolder);
    if (const auto contents = readFile(path, largestReport))
        return {decodeJson(*contents, decodeReport)};
    if (QFileInfo(path).size() <= largestReport)
        return {};
    return {.problem = u"The saved disk report is larger than %1 MiB, so it was not read and the disk was scanned "
                       "anew."_s.arg(largestReport >> 20)};
}

std::optional<DiskInsightReport> loadReport(const QString &supportFolder)
{
    return readSavedReport(supportFolder).report;
}

void saveReport(const DiskInsightReport &report, const QString &supportFolder)
{
    std::ignore = writeFileAtomically(reportPath(supportFolder), compactJson(encodeReport(report)));
}
