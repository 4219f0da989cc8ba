#include "base/Lists.h"
#include "store/AppState.h"

bool AppState::hasTrashVerdicts() const
{
    return m_trashChecksSaw == trashChecksNow() && uncheckedWorktrees().isEmpty();
}

AppState::TrashChecksSaw AppState::trashChecksNow() const
{
    TrashChecksSaw saw{.protectedPaths = settings().diskProtectedPaths, .fullScans = m_fullScans};
    for (const WorkspaceRow &row : triage().safe)
        saw.cleanable << row.path();
    return saw;
}

const TrashVerdicts &AppState::currentTrashVerdicts() const
{
    static const TrashVerdicts none;
    return m_trashChecksSaw == trashChecksNow() ? m_trashVerdicts : none;
}

QStringList AppState::uncheckedWorktrees() const
{
    const TrashVerdicts &verdicts = currentTrashVerdicts();
    QStringList unchecked;
    for (const WorkspaceRow &row : rows()) {
        if (row.worktree && !row.worktree->isMainCheckout && !verdicts.contains(row.path()))
            unchecked << row.path();
    }
    return unchecked;
}

void AppState::followTrashChecks()
{
    const TrashChecksSaw now = trashChecksNow();
    if (now != m_trashChecksSaw) {
        if (now.fullScans != m_trashChecksSaw.fullScans || now.protectedPaths != m_trashChecksSaw.protectedPaths) {
            m_trashVerdicts.clear();
        } else {
            // A worktree that the window would clean now, or no longer, was asked about as it was before.
            for (const QString &path :
                 (now.cleanable - m_trashChecksSaw.cleanable) | (m_trashChecksSaw.cleanable - now.cleanable))
                m_trashVerdicts.remove(path);
        }
        m_trashChecksSaw = now;
    }
    showTrashVerdictsInInsight();
    if (!uncheckedWorktrees().isEmpty())
        askTrashChecks();
}

QCoro::Task<> AppState::askTrashChecks()
{
    m_owesTrashChecks = true;
    if (isCheckingTrash())
        co_return;
    isCheckingTrash.set(true);
    while (std::exchange(m_owesTrashChecks, false)) {
        const QStringList paths = uncheckedWorktrees();
        if (paths.isEmpty())
            continue;
        const TrashChecksSaw saw = m_trashChecksSaw;
        const TrashVerdicts found = co_await background(m_operations.trashCheckOperation, rows(), paths);
        // What changed meanwhile was asked about as it was before, and another round asks about it again.
        const TrashChecksSaw &now = m_trashChecksSaw;
        if (now.fullScans != saw.fullScans || now.protectedPaths != saw.protectedPaths)
            continue;
        const TrashVerdicts before = m_trashVerdicts;
        for (auto verdict = found.cbegin(); verdict != found.cend(); ++verdict) {
            if (saw.cleanable.contains(verdict.key()) == now.cleanable.contains(verdict.key()))
                m_trashVerdicts.insert(verdict.key(), verdict.value());
        }
        if (m_trashVerdicts == before)
            continue;
        showTrashVerdictsInInsight();
        // What the pages offer rests on these verdicts, and they make their models again when this changes.
        verdictVersion.set(verdictVersion() + 1);
    }
    isCheckingTrash.set(false);
}

void AppState::showTrashVerdictsInInsight()
{
    if (diskInsight()) {
        diskInsight.edit([&](std::optional<DiskInsightReport> &report) {
            setTrashVerdicts(report->worktrees, currentTrashVerdicts());
        });
    }
}
