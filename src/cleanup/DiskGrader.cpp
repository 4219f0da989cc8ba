#include "cleanup/DiskGrader.h"

#include "base/Lists.h"
#include "disk/AgentKey.h"
#include "disk/DiskScanRoot.h"
#include "model/CacheNames.h"
#include "model/Formatters.h"

namespace {

constexpr qint64 minutesPerDay = 24 * 60;
constexpr qint64 dependencyQuietDays = 30;
constexpr qint64 buildOutputIdleMinutes = minutesPerDay;
constexpr qint64 agentOutputKeptMinutes = 7 * minutesPerDay;

} // namespace

DiskGrader::DiskGrader(const SnapshotScanResult &snapshot, QList<WorkspaceRow> rows,
                       const std::optional<MachineUse> &use, QDateTime now)
    : m_rows(std::move(rows)),
      m_activeAgentSlugs(activeAgentSlugs(snapshot)),
      m_useIsKnown(use && snapshot.cleanupEvidenceIsComplete()),
      m_now(std::move(now))
{
    // Backwards, so that of two rows with one key the first stays.
    for (qsizetype position = m_rows.size() - 1; position >= 0; --position) {
        const WorkspaceRow &row = m_rows.at(position);
        m_rowsByPath.insert(row.path(), position);
        m_rowsBySlug.insert(agentKey(row.path()), position);
        if (row.runtime.isOccupied())
            m_occupiedPaths << row.path();
    }
    for (const ProcessListener &listener : snapshot.allListeners())
        m_runningToolOwners << listener.command.toLower();
    if (!use)
        return;
    for (const QString &application : use->applications)
        m_runningToolOwners << application.toLower();
    // Items are graded by the root of the disk scan that found them: a row's folder, or the root of a project without
    // a worktree, which has no row.
    QStringList roots =
        mapped(m_rows, &WorkspaceRow::path) + mapped(diskScanRoots(snapshot.projects), &DiskScanRoot::path);
    roots.removeDuplicates();
    for (const QString &root : std::as_const(roots)) {
        if (const auto user = use->users.of(root))
            m_folderUsers.insert(root, user->name);
    }
}

DiskVerdict DiskGrader::verdict(const CacheDirItem &item) const
{
    const WorkspaceRow *const row = rowAt(m_rowsByPath.value(item.rootPath, -1));
    if (!row)
        return DiskVerdict::review(u"This project is not in the latest scan. Scan again before cleaning it."_s);
    if (const auto use = useOf(item.rootPath))
        return *use;
    if (dependencyDirNames().contains(item.path.mid(item.path.lastIndexOf(u'/') + 1)))
        return dependencyVerdict(item, row->gitIdleMinutes());
    return buildOutputVerdict(row->gitIdleMinutes());
}

DiskVerdict DiskGrader::verdict(const AgentSpaceItem &item) const
{
    const WorkspaceRow *const row = rowOf(item);
    if (m_activeAgentSlugs.contains(agentKey(item.matchPath)) || (row && row->runtime.hasAgentChat()))
        return DiskVerdict::inUse(u"A chat is open in this project. Close it first."_s);
    return unused(u"No chat is open here. It is scratch space and nothing uses it."_s);
}

DiskVerdict DiskGrader::verdict(const ArtifactItem &item) const
{
    if (const auto use = useOf(item.rootPath))
        return *use;
    if (!item.likelyAgent)
        return DiskVerdict::review(u"Git doesn't track it, but no agent made it either. Make sure it isn't yours."_s);
    const qint64 minutes = minutesSince(item.modifiedAt);
    const QString age = formattedInterval(minutes);
    if (minutes >= agentOutputKeptMinutes)
        return unused(u"Agent output from %1 ago that Git doesn't track. Nothing needs it."_s.arg(age));
    return DiskVerdict::review(u"Agent output from %1 ago. Recent enough that you might want it."_s.arg(age));
}

DiskVerdict DiskGrader::verdict(const OlderVersionItem &item) const
{
    if (const auto use = useOf(item.rootPath))
        return *use;
    return DiskVerdict::review(u"Looks like an older copy of %1, which is %2 old. That one stays."_s.arg(
        item.keptName, formattedInterval(minutesSince(item.keptModifiedAt))));
}

DiskVerdict DiskGrader::verdict(const ToolCacheItem &item) const
{
    if (item.kind == ToolCacheItem::Kind::info)
        return DiskVerdict::review(item.detail);
    for (const QString &owner : item.owners) {
        const bool isBundleIdentifier = owner.contains(u'.');
        if (m_runningToolOwners.contains(owner.toLower()))
            return DiskVerdict::inUse((isBundleIdentifier ? item.tool : owner) + u" is running. Quit it first."_s);
    }
    if (item.kind == ToolCacheItem::Kind::cache) {
        // A detail may begin in lower case, and here it begins a sentence.
        QString detail = item.detail;
        if (!detail.isEmpty())
            detail[0] = detail[0].toUpper();
        return unused(u"Not in use. "_s + detail);
    }
    return DiskVerdict::review(item.detail);
}

const WorkspaceRow *DiskGrader::rowOf(const AgentSpaceItem &item) const
{
    return rowAt(m_rowsBySlug.value(agentKey(item.matchPath), -1));
}

std::optional<DiskVerdict> DiskGrader::useOf(const QString &rootPath) const
{
    if (m_occupiedPaths.contains(rootPath))
        return DiskVerdict::inUse(u"Something is running in this worktree. Stop it first."_s);
    if (const auto user = m_folderUsers.constFind(rootPath); user != m_folderUsers.cend())
        return DiskVerdict::inUse(*user + u" is running from this project right now. Quit it first."_s);
    return std::nullopt;
}

DiskVerdict DiskGrader::dependencyVerdict(const CacheDirItem &item, std::optional<qint64> gitIdleMinutes) const
{
    static const QString rule =
        u" Installed packages stay until a project is quiet for %1 days."_s.arg(dependencyQuietDays);

    std::optional<qint64> minutes = gitIdleMinutes;
    if (item.lastActivityAt) {
        const qint64 own = minutesSince(*item.lastActivityAt);
        minutes = std::min(own, minutes.value_or(own));
    }
    if (!minutes)
        return DiskVerdict::review(u"Velk Zeduv can't tell when this project was last used."_s + rule);
    const QString age = formattedInterval(*minutes);
    if (*minutes >= dependencyQuietDays * minutesPerDay)
        return unused(u"Quiet for %1, nothing running. The next install brings it back."_s.arg(age));
    return DiskVerdict::review(u"Last used %1 ago."_s.arg(age) + rule);
}

DiskVerdict DiskGrader::buildOutputVerdict(std::optional<qint64> gitIdleMinutes) const
{
    if (gitIdleMinutes && *gitIdleMinutes < buildOutputIdleMinutes) {
        return DiskVerdict::review(
            u"You worked here %1 ago. You would just rebuild it soon."_s.arg(formattedInterval(*gitIdleMinutes)));
    }
    const QString idle = gitIdleMinutes ? u"Idle "_s + formattedInterval(*gitIdleMinutes) : u"Long idle"_s;
    return unused(idle + u", nothing running. The next install or build makes it again."_s);
}

/// Safe, provided that finding no user means that there is none.
DiskVerdict DiskGrader::unused(const QString &reason) const
{
    return m_useIsKnown ? DiskVerdict::safe(reason)
                        : DiskVerdict::review(u"Velk Zeduv could not tell what is running there."_s);
}
