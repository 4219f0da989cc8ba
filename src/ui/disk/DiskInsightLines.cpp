#include "ui/disk/DiskInsightLines.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "disk/insight/DiskInsightReport.h"
#include "model/Formatters.h"
#include "model/Wording.h"

namespace {

constexpr qsizetype mostHolders = 4;
constexpr quint64 smallestHolderBytes = 500'000'000;
constexpr qsizetype mostParts = 3;
constexpr qsizetype mostMounts = 3;
constexpr qsizetype longestLogLine = 60;

QString safeDetail(const QList<WorktreeStorage> &safe)
{
    const qint64 count = std::ranges::count(safe, std::optional<QString>(), &WorktreeStorage::mergedInto);
    return count > 0 ? u"%1 merged on GitHub only (squash or rebase)"_s.arg(count)
                     : u"merged, no modified or untracked files"_s;
}

std::optional<DiskInsightLine> worktreesLine(const DiskInsightReport &report)
{
    const QList<WorktreeStorage> safe = report.safeToRemove();
    const QList<WorktreeStorage> busy = filtered(report.worktrees, [](const WorktreeStorage &worktree) {
        return worktree.isMergedLinkedWorktree() && !worktree.isSafeToRemove();
    });
    if (safe.isEmpty() && busy.isEmpty())
        return std::nullopt;

    DiskInsightLine line{.icon = u"arrow.triangle.branch"_s,
                         .title = u"No merged %1 is fully clean"_s.arg(Wording::worktree()),
                         .leadsToWorktrees = true};
    if (!busy.isEmpty())
        line.detail = u"%1 more merged but not safe to remove, "_s.arg(busy.size()) + sizeSaid(busy, formattedMemory);
    if (!safe.isEmpty()) {
        line.title = u"%1 merged, clean "_s.arg(safe.size())
            + (safe.size() == 1 ? Wording::worktree() : Wording::pick(u"worktrees"_s, u"project copies"_s));
        line.detail = dotted({safeDetail(safe), line.detail});
        if (unmeasuredCount(safe) == 0)
            line.bytes = totalBytes(safe);
        else
            line.detail = dotted({line.detail, sizeSaid(safe, formattedMemory)});
    }
    return line;
}

DiskInsightLine dockerLine(const DockerDiskUsage &docker)
{
    QStringList parts;
    for (const DockerDiskUsage::Category &category : docker.categories) {
        if (category.reclaimableBytes > 0)
            parts << category.type.toLower() + u' ' + formattedMemory(category.reclaimableBytes);
    }
    if (parts.isEmpty())
        parts << (docker.daemonAnswered ? u"nothing reclaimable"_s : u"Docker is not running"_s);
    if (docker.diskImageOnDiskBytes) {
        parts << u"disk image %1 on disk"_s.arg(formattedMemory(*docker.diskImageOnDiskBytes));
        if (docker.diskImageApparentBytes)
            parts.last() += u" of "_s + formattedMemory(*docker.diskImageApparentBytes);
    }
    // A daemon that did not answer told us nothing, and that must not read as "0 MB".
    return {.icon = u"shippingbox"_s,
            .title = docker.daemonAnswered ? u"Docker can reclaim "_s + formattedMemory(docker.reclaimableBytes())
                                           : u"Docker's reclaimable space is unknown"_s,
            .detail = dotted(parts),
            .bytes = docker.dataFolderOnDiskBytes ? docker.dataFolderOnDiskBytes : docker.diskImageOnDiskBytes};
}

DiskInsightLine toolingLine(const ToolingHolder &holder)
{
    QStringList parts = {holder.tool};
    for (const ToolingHolder::Part &part : holder.parts.mid(0, mostParts))
        parts << part.name + u' ' + formattedMemory(part.bytes);
    return {
        .icon = u"sparkles"_s, .title = abbreviatedPath(holder.path), .detail = dotted(parts), .bytes = holder.bytes};
}

DiskInsightLine launchAgentLine(const LaunchAgentProblem &problem)
{
    QStringList parts;
    if (problem.restartsRepeatedly && problem.runs) {
        parts << u"restarted %1 times"_s.arg(*problem.runs);
        if (problem.lastExitCode)
            parts.last() += u", last exit "_s + *problem.lastExitCode;
    }
    const auto &repeated = problem.repeatedLine;
    if (repeated) {
        parts << u"%1 (%2) repeats \"%3\""_s.arg(lastPathComponent(repeated->logPath),
                                                 formattedMemory(repeated->logBytes),
                                                 firstCharacters(repeated->line, longestLogLine));
    }
    if (problem.signatureProblem)
        parts << u"app signature broken: "_s + *problem.signatureProblem;
    return {.icon = u"arrow.triangle.2.circlepath"_s,
            .title = problem.label,
            .detail = dotted(parts),
            .bytes = repeated ? std::optional(repeated->logBytes) : std::nullopt,
            .warn = true};
}

DiskInsightLine mountsLine(const QStringList &mounts)
{
    return {.icon = u"externaldrive.badge.minus"_s,
            .title = u"Not counted: mounted folders"_s,
            .detail = mapped(mounts.mid(0, mostMounts), abbreviatedPath).join(u", ")};
}

} // namespace

QList<DiskInsightLine> diskInsightLines(const DiskInsightReport &report)
{
    QList<DiskInsightLine> lines;
    if (const auto worktrees = worktreesLine(report))
        lines << *worktrees;
    if (report.docker)
        lines << dockerLine(*report.docker);
    for (const ToolingHolder &holder : report.tooling.mid(0, mostHolders)) {
        if (holder.bytes >= smallestHolderBytes)
            lines << toolingLine(holder);
    }
    lines << mapped(report.launchAgents, launchAgentLine);
    if (!report.skippedMounts.isEmpty())
        lines << mountsLine(report.skippedMounts);
    return lines;
}

QString diskInsightHint(const DiskInsightReport &report, const QDateTime &now)
{
    QStringList parts = {u"report only"_s};
    if (report.freeBytes && report.capacityBytes)
        parts << formattedMemory(*report.freeBytes) + u" free of "_s + formattedMemory(*report.capacityBytes);
    const qint64 minutes = report.scannedAt.secsTo(now) / 60;
    parts << (minutes < 1 ? u"checked just now"_s : u"checked %1 ago"_s.arg(formattedInterval(minutes)));
    return dotted(parts);
}
