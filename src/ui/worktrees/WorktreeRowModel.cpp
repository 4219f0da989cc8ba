#include "ui/worktrees/WorktreeRowModel.h"

#include "base/Text.h"
#include "disk/insight/WorktreeStorage.h"
#include "model/CleanupEvaluation.h"
#include "model/Formatters.h"
#include "model/WorkspaceRow.h"
#include "ui/common/Tokens.h"
#include "ui/worktrees/ReadableSize.h"

namespace {

constexpr qint64 minutesPerDay = 24 * 60;
constexpr qsizetype mostUsersNamed = 5;
constexpr qsizetype mostCachesNamed = 5;
constexpr QColor mergedInk = DS::srgb(143 / 255., 180 / 255., 240 / 255.);

/// The pull request that alone says the branch is done, by having been merged or closed.
std::optional<PullRequestRef> pullRequestOnly(const WorktreeSnapshot &worktree, const WorktreeStorage &storage)
{
    if (worktree.isMainCheckout || worktree.mergedInto || !storage.pullRequest)
        return std::nullopt;
    return storage.pullRequest->state == PullRequestRef::State::open ? std::nullopt : storage.pullRequest;
}

/// The count in the pattern, or nothing unless it is known and above 0.
QString whenAny(const QString &pattern, std::optional<int> count)
{
    return count > 0 ? pattern.arg(*count) : QString();
}

QString runningText(const WorkspaceRow &row)
{
    if (row.runtime.isPausedOnly())
        return u"paused"_s;
    if (row.isFinishedButRunning())
        return u"done · still running"_s;
    for (const ProcessListener &process : row.runtime.processes()) {
        if (!process.agentChat.isEmpty())
            return u"running · %1 active"_s.arg(process.agentChat.toLower());
    }
    return row.worktree->isMainCheckout ? u"running · primary"_s : u"running · idle"_s;
}

QString dirtyText(const WorktreeSnapshot &worktree, const std::optional<PullRequestRef> &pullRequest)
{
    QString mergePart;
    if (!worktree.isMainCheckout && worktree.mergedInto)
        mergePart = u"merged"_s;
    else if (pullRequest)
        mergePart = u"PR "_s + pullRequest->stateWord();
    return dotted({mergePart, whenAny(u"%1 uncommitted"_s, worktree.dirtyFileCount),
                   whenAny(u"%1 unpushed"_s, worktree.unpushedCommitCount)});
}

QString baseStatusText(const WorkspaceRow &row, WorktreeKind kind, const WorktreeStorage &storage)
{
    const WorktreeSnapshot &worktree = *row.worktree;
    const std::optional<PullRequestRef> pullRequest = pullRequestOnly(worktree, storage);
    switch (kind) {
    case WorktreeKind::unknown:
        return u"Git state unknown, treated as unsafe"_s;
    case WorktreeKind::broken:
        if (!worktree.isPrunable)
            return u"folder missing"_s;
        if (worktree.folderInTrash)
            return worktree.pathExists ? u"folder in the Trash · another at its path"_s
                                       : u"folder in the Trash · git still lists it"_s;
        // Git also calls a worktree prunable whose folder has only lost its ".git" file, and may hold work.
        return worktree.pathExists ? u"git lost track of the folder"_s : u"folder gone · git still lists it"_s;
    case WorktreeKind::running:
        return runningText(row);
    case WorktreeKind::dirty:
        return dirtyText(worktree, pullRequest);
    case WorktreeKind::merged:
        return pullRequest ? u"PR #%1 merged · clean"_s.arg(pullRequest->number) : u"merged · clean"_s;
    case WorktreeKind::stale:
        return u"stale · no commits %1d"_s.arg(row.gitIdleMinutes().value_or(0) / minutesPerDay);
    case WorktreeKind::plain:
        break;
    }
    if (worktree.isMainCheckout)
        return u"primary checkout"_s;
    return pullRequest ? u"PR #%1 closed, not merged"_s.arg(pullRequest->number) : u"not merged"_s;
}

QString inUseSuffix(WorktreeKind kind, const WorktreeStorage &storage)
{
    if (kind == WorktreeKind::running || !storage.isInUse())
        return {};
    return u" · open in "_s + storage.inUseSummary().constFirst().name;
}

/// A worktree that the checks of the move have not cleared is not called clean and nothing more: its tooltip says why.
QString checkSuffix(const std::optional<TrashCheck> &check)
{
    switch (check ? check->verdict : TrashCheck::Verdict::cleared) {
    case TrashCheck::Verdict::waiting:
        return u" · checking"_s;
    case TrashCheck::Verdict::kept:
        return u" · kept"_s;
    case TrashCheck::Verdict::cleared:
        break;
    }
    return {};
}

QColor statusColor(WorktreeKind kind)
{
    switch (kind) {
    case WorktreeKind::running:
        return DS::white(0.7);
    case WorktreeKind::merged:
        return mergedInk;
    case WorktreeKind::stale:
        return DS::white(0.4);
    case WorktreeKind::plain:
        return DS::white(0.5);
    case WorktreeKind::unknown:
    case WorktreeKind::broken:
    case WorktreeKind::dirty:
        break;
    }
    return DS::rAmberText;
}

DotStyle runningDot(const WorkspaceRow &row)
{
    const bool isActive = !row.runtime.isPausedOnly();
    const QColor calm = isActive ? DS::rGreen : DS::white(0.35);
    return {.fill = row.exceedsThresholds() ? DS::rRed : calm, .glows = isActive};
}

DotStyle dot(const WorkspaceRow &row, WorktreeKind kind)
{
    switch (kind) {
    case WorktreeKind::unknown:
    case WorktreeKind::broken:
        return {.fill = DS::clear, .dashedBorder = DS::rAmber};
    case WorktreeKind::running:
        return runningDot(row);
    case WorktreeKind::dirty:
        return {.fill = DS::rAmber};
    case WorktreeKind::merged:
        return {.fill = DS::rBlue};
    case WorktreeKind::stale:
        return {.fill = DS::clear, .dashedBorder = DS::white(0.35)};
    case WorktreeKind::plain:
        break;
    }
    return {.fill = DS::white(0.25)};
}

QString syncText(const WorktreeSnapshot &worktree)
{
    if (worktree.isMainCheckout)
        return {};
    return joinedNonEmpty(
        {whenAny(u"↑%1"_s, worktree.unpushedCommitCount), whenAny(u"↓%1"_s, worktree.behindCommitCount)}, u" ");
}

QString activityText(const WorkspaceRow &row)
{
    const std::optional<qint64> minutes = row.gitIdleMinutes();
    if (!minutes)
        return u"-"_s;
    return *minutes < 1 ? u"now"_s : formattedInterval(*minutes) + u" ago"_s;
}

/// Why Git's state is unknown.
QString statusErrorLine(const WorktreeSnapshot &worktree)
{
    if (!worktree.statusError)
        return {};
    return worktree.statusError->endsWith(u'.') ? *worktree.statusError : *worktree.statusError + u'.';
}

/// Where a move left the folder of a broken record, and how to use it again, as the executor says when it keeps the
/// record.
QString folderInTrashLine(const WorktreeSnapshot &worktree)
{
    if (!worktree.folderInTrash)
        return {};
    return recordKeptForTrashReason(*worktree.folderInTrash, worktree.pathExists ? PathSince::taken : PathSince::free);
}

/// A branch that the target holds reads "not merged" while the worktree is new work, and this says why. The checks
/// before a move say the same when they ran.
QString newWorkLine(const WorkspaceRow &row)
{
    return row.worktree->countsAsNewWork ? mergeCheck(row).text + u'.' : QString();
}

QString pullRequestLine(const WorktreeSnapshot &worktree, const WorktreeStorage &storage)
{
    if (!storage.pullRequest)
        return {};
    QString line = u"GitHub: %1."_s.arg(storage.pullRequest->label());
    if (pullRequestOnly(worktree, storage) && storage.pullRequest->state == PullRequestRef::State::merged) {
        line += u" Git can't see this branch in the base branch (a squash or rebase merge), so Smart Scan won't "
                "remove it for you."_s;
    }
    return line;
}

QString inUseLine(const WorktreeStorage &storage)
{
    if (!storage.isInUse())
        return {};
    const QStringList names = mapped(storage.inUseSummary().mid(0, mostUsersNamed), [](const auto &users) {
        return users.pids.size() < 2 ? users.name : users.name + u" ×%1"_s.arg(users.pids.size());
    });
    return u"In use: %1 working in this folder."_s.arg(names.join(u", "));
}

/// Why the checks of the move keep it, or that they have not said yet.
QString checkLine(const std::optional<TrashCheck> &check)
{
    switch (check ? check->verdict : TrashCheck::Verdict::cleared) {
    case TrashCheck::Verdict::waiting:
        return u"The checks before a move to the Trash have not said yet whether it can go, so it is not offered yet."_s;
    case TrashCheck::Verdict::kept:
        return check->reason;
    case TrashCheck::Verdict::cleared:
        break;
    }
    return {};
}

/// What changed there, by the rule of what is work: the status line calls a worktree clean whose only untracked
/// entries are cache folders, so they are told apart from the untracked files.
QString filesLine(const WorktreeSnapshot &worktree, const WorktreeStorage &storage)
{
    if (!storage.modifiedCount || !storage.untrackedCount)
        return {};
    const QStringList caches = mapped(filtered(worktree.dirtyEntries, &DirtyEntry::isFurniture), &DirtyEntry::path);
    const qint64 untrackedFiles = std::max<qint64>(*storage.untrackedCount - caches.size(), 0);
    QStringList sentences;
    if (*storage.modifiedCount + untrackedFiles > 0) {
        sentences << u"%1 modified, %2."_s.arg(QString::number(*storage.modifiedCount),
                                               counted(untrackedFiles, u"untracked file"_s));
    }
    if (!caches.isEmpty()) {
        QString named = caches.mid(0, mostCachesNamed).join(u", ");
        if (caches.size() > mostCachesNamed)
            named += u" and %1 more"_s.arg(caches.size() - mostCachesNamed);
        sentences << u"%1 (%2), not counted as work."_s.arg(counted(caches.size(), u"untracked cache folder"_s), named);
    }
    return sentences.join(u' ');
}

} // namespace

WorktreeRowModel worktreeRowModel(const WorkspaceRow &row, std::optional<quint64> sizeOnDisk,
                                  const WorktreeStorage *storage, const std::optional<TrashCheck> &check)
{
    static const WorktreeStorage nothingKnown;
    const WorktreeStorage &known = storage ? *storage : nothingKnown;
    const WorktreeKind kind = kindOf(row, storage);
    const QString newWork = newWorkLine(row);
    const QString kept = checkLine(check);
    // A user of the folder that the status names says why already.
    const QString inUse = inUseSuffix(kind, known);
    return {
        .kind = kind,
        .dot = dot(row, kind),
        .statusText = baseStatusText(row, kind, known) + (inUse.isEmpty() ? checkSuffix(check) : inUse),
        .statusColor = statusColor(kind),
        .syncText = syncText(*row.worktree),
        .activityText = activityText(row),
        .sizeText = sizeOnDisk ? readableSize(*sizeOnDisk) : u"-"_s,
        .helpText =
            joinedNonEmpty({row.gitStatusLine(), folderInTrashLine(*row.worktree), newWork,
                            statusErrorLine(*row.worktree), pullRequestLine(*row.worktree, known), inUseLine(known),
                            filesLine(*row.worktree, known), kept == newWork ? QString() : kept},
                           u"\n"),
    };
}
