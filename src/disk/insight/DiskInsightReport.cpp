#include "disk/insight/DiskInsightReport.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "model/Formatters.h"

namespace {

constexpr quint64 toolingWorthMentioning = 1'000'000'000;

QString sizeOf(const QList<WorktreeStorage> &worktrees)
{
    return sizeSaid(worktrees, formattedFileSize);
}

QString safeHeadline(const QList<WorktreeStorage> &worktrees)
{
    const auto safe = filtered(worktrees, &WorktreeStorage::isSafeToRemove);
    if (safe.isEmpty())
        return {};
    return counted(safe.size(), u"worktree is"_s, u"worktrees are"_s) + u" merged and fully clean: "_s + sizeOf(safe)
        + u'.';
}

/// Known to hold work that is not committed or pushed.
bool holdsKnownChanges(const WorktreeStorage &worktree)
{
    return worktree.modifiedCount > 0 || worktree.untrackedWorkCount() > 0 || worktree.unpushedCount > 0;
}

QStringList changedHeadlines(const QList<WorktreeStorage> &worktrees)
{
    // One whose files or commits could not be read may hold work, and may not: it is said apart.
    const auto merged = filtered(worktrees, &WorktreeStorage::isMergedWithChanges);
    const auto changed = filtered(merged, holdsKnownChanges);
    const auto unchecked =
        filtered(merged, [](const WorktreeStorage &worktree) { return !holdsKnownChanges(worktree); });
    QStringList lines;
    if (!changed.isEmpty())
        lines << counted(changed.size(), u"more merged worktree has"_s, u"more merged worktrees have"_s)
                + u" uncommitted or untracked files: "_s + sizeOf(changed) + u'.';
    if (!unchecked.isEmpty())
        lines << counted(unchecked.size(), u"more merged worktree"_s, u"more merged worktrees"_s)
                + u" could not be checked for work that is not committed and pushed: "_s + sizeOf(unchecked) + u'.';
    return lines;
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
    QStringList lines{dockerHeadline(docker.value_or(DockerDiskUsage())), toolingHeadline(tooling)};
    lines.removeAll(QString());
    return worktreeHeadlines(worktrees) + lines + mapped(launchAgents, &LaunchAgentProblem::summary);
}

QStringList DiskInsightReport::worktreeHeadlines(const QList<WorktreeStorage> &worktrees)
{
    QStringList lines =
        QStringList{safeHeadline(worktrees)} + changedHeadlines(worktrees) + QStringList{closedHeadline(worktrees)};
    lines.removeAll(QString());
    return lines;
}

QString sizeSaid(const QList<WorktreeStorage> &worktrees, QString (*formatted)(quint64 bytes))
{
    const qsizetype unmeasured = unmeasuredCount(worktrees);
    if (unmeasured == 0)
        return formatted(totalBytes(worktrees));
    if (unmeasured == worktrees.size())
        return u"size not measured"_s;
    return formatted(totalBytes(worktrees)) + u", not counting "_s
        + counted(unmeasured, u"whose size was"_s, u"whose sizes were"_s) + u" not measured"_s;
}

qsizetype unmeasuredCount(const QList<WorktreeStorage> &worktrees)
{
    return std::ranges::count_if(worktrees, [&](const WorktreeStorage &worktree) {
        return !worktree.bytes && std::ranges::none_of(worktrees, [&](const WorktreeStorage &other) {
            return other.bytes && other.path != worktree.path && isAtOrUnder(worktree.path, other.path);
        });
    });
}
