#include "disk/insight/DiskInsightReport.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Text.h"
#include "model/Formatters.h"

namespace {

constexpr quint64 toolingWorthMentioning = 1'000'000'000;

QString safeHeadline(const QList<WorktreeStorage> &safe)
{
    if (safe.isEmpty())
        return {};
    return counted(safe.size(), u"worktree is"_s, u"worktrees are"_s) + u" merged and fully clean: "_s
        + formattedFileSize(totalBytes(safe)) + u'.';
}

QString changedHeadline(const QList<WorktreeStorage> &worktrees)
{
    const auto changed = filtered(worktrees, &WorktreeStorage::isMergedWithChanges);
    if (changed.isEmpty())
        return {};
    return counted(changed.size(), u"more merged worktree has"_s, u"more merged worktrees have"_s)
        + u" uncommitted or untracked files: "_s + formattedFileSize(totalBytes(changed)) + u'.';
}

QString closedHeadline(const QList<WorktreeStorage> &worktrees)
{
    const qint64 count = std::ranges::count_if(worktrees, &WorktreeStorage::isClosedWithoutMerge);
    if (count == 0)
        return {};
    return counted(count, u"worktree's PR was"_s, u"worktrees' PRs were"_s) + u" closed without merging."_s;
}

QString dockerHeadline(const DockerDiskUsage &docker)
{
    QStringList clauses;
    if (docker.reclaimableBytes() > 0)
        clauses << u"Docker can reclaim "_s + formattedFileSize(docker.reclaimableBytes());
    if (docker.diskImageOnDiskBytes) {
        clauses << u"its disk image uses "_s + formattedFileSize(*docker.diskImageOnDiskBytes) + u" on disk"_s;
        if (docker.diskImageApparentBytes)
            clauses.last() += u" ("_s + formattedFileSize(*docker.diskImageApparentBytes) + u" apparent)"_s;
    }
    return clauses.isEmpty() ? QString() : clauses.join(u"; ") + u'.';
}

QString toolingHeadline(const QList<ToolingHolder> &tooling)
{
    const quint64 total = summed(tooling, &ToolingHolder::bytes);
    if (total <= toolingWorthMentioning)
        return {};
    return u"Agent tooling holds %1, most in %2 (%3)."_s.arg(
        formattedFileSize(total), abbreviatedPath(tooling.first().path), formattedFileSize(tooling.first().bytes));
}

} // namespace

const WorktreeStorage *DiskInsightReport::worktreeAt(const QString &path) const
{
    return findBy(worktrees, &WorktreeStorage::path, path);
}

QList<WorktreeStorage> DiskInsightReport::safeToRemove() const
{
    return filtered(worktrees, &WorktreeStorage::isSafeToRemove);
}

QStringList DiskInsightReport::headlines() const
{
    QStringList lines{safeHeadline(safeToRemove()), changedHeadline(worktrees), closedHeadline(worktrees),
                      dockerHeadline(docker.value_or(DockerDiskUsage())), toolingHeadline(tooling)};
    lines.removeAll(QString());
    return lines + mapped(launchAgents, &LaunchAgentProblem::summary);
}
