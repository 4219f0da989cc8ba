#include "cleanup/MassAction.h"

#include "base/Overloaded.h"

#include <QUuid>

#include <algorithm>

namespace {

struct KindFacts {
    int runRank;
    CleanupCategory category;
    QStringView workingLabel;
    QStringView settledLabel;
};

/// In the order of the cases of `MassActionKind`.
constexpr KindFacts kindFacts[]{
    {0, CleanupCategory::servers, u"Stopping…", u"Stopped"},
    {0, CleanupCategory::servers, u"Stopping…", u"Stopped"},
    {2, CleanupCategory::worktrees, u"Removing worktree…", u"Removed"},
    {2, CleanupCategory::worktrees, u"Moving to Trash…", u"Moved to Trash"},
    {1, CleanupCategory::records, u"Fixing record…", u"Record fixed"},
    {3, CleanupCategory::worktrees, u"Archiving project…", u"Archived"},
    {4, CleanupCategory::disk, u"Moving to Trash…", u"Moved to Trash"},
    {0, CleanupCategory::servers, u"Stopping…", u"Stopped"},
};
static_assert(std::size(kindFacts) == std::variant_size_v<MassActionKind>);

} // namespace

QString phaseKey(const MassActionKind &kind)
{
    return std::visit(Overloaded{
                          [](const MassAction::StopRuntime &stop) { return stop.worktreePath; },
                          [](const MassAction::StopStack &stop) { return stop.stackID; },
                          [](const MassAction::ArchiveProject &archive) { return archive.rootPath; },
                          [](const MassAction::EndLeftover &end) { return end.target.id(); },
                          [](const auto &other) { return other.path; },
                      },
                      kind);
}

int runRank(const MassActionKind &kind)
{
    return kindFacts[kind.index()].runRank;
}

QString workingLabel(const MassActionKind &kind)
{
    return kindFacts[kind.index()].workingLabel.toString();
}

QString settledLabel(const MassActionKind &kind)
{
    return kindFacts[kind.index()].settledLabel.toString();
}

CleanupCategory categoryOf(const MassActionKind &kind)
{
    return kindFacts[kind.index()].category;
}

MassActionItem MassActionItem::single(const MassActionKind &kind, const QString &title)
{
    return {.id = QUuid::createUuid().toString(QUuid::WithoutBraces), .kind = kind, .title = title};
}

MassCleanupRun MassCleanupRun::of(QList<MassActionItem> items)
{
    std::ranges::stable_sort(items, {}, [](const MassActionItem &item) { return runRank(item.kind); });
    MassCleanupRun run{.items = items};
    for (const MassActionItem &item : std::as_const(items))
        run.statuses.insert(item.id, MassActionStatus::pending());
    return run;
}
