#include "base/Text.h"
#include "cleanup/Stops.h"
#include "model/Formatters.h"
#include "platform/Desktop.h"
#include "store/AppState.h"

namespace {

Notification highCPUNotice(const ProcessListener &process)
{
    const QString place =
        process.workingDirectory.isEmpty() ? QString() : u" in "_s + abbreviatedPath(process.workingDirectory);
    return {
        .title = u"%1 is using %2% CPU"_s.arg(process.command, withDecimals(process.cpuPercent, 0)),
        .body = u"Process %1%2 has stayed over your CPU threshold."_s.arg(QString::number(process.pid), place),
    };
}

Notification staleRuntimeNotice(const WorkspaceRow &row, std::function<void()> stop)
{
    Notification notice{
        .title = u"Finished work is still running"_s,
        .body = u"%1 in %2 is merged and pushed, but still uses %3."_s.arg(
            row.displayName(), projectDisplayName(row.project),
            formattedMemory(row.runtime.totalResidentMemoryBytes())),
    };
    // What only the user can stop, a stack without docker compose, gets no button that would fail.
    if (hasSomethingToStop(row.runtime, row.stopLimits))
        notice.action = {.id = u"stale-runtime.stop"_s, .label = u"Stop"_s, .perform = std::move(stop)};
    return notice;
}

} // namespace

void AppState::notifyHighCPUIfNeeded()
{
    // A scan that could not read the processes does not show that one has calmed down.
    if (std::ranges::any_of(scanIssues(), [](const ScanIssue &issue) { return issue.source != ScanSource::docker; }))
        return;
    m_highCPUWatch.observe(snapshot().allListeners(), settings().highCPUThreshold);
    if (!m_options.postsNotifications || !settings().notifiesOnHighCPU)
        return;
    for (const ProcessListener &process : m_highCPUWatch.takeDue())
        desktop().notify(highCPUNotice(process));
}

void AppState::notifyStaleRuntimeIfNeeded()
{
    m_staleRuntimeWatch.observe(rows(), now());
    if (!m_options.postsNotifications || !settings().notifiesOnStaleRuntime)
        return;
    for (const WorkspaceRow &row : m_staleRuntimeWatch.takeDue(now())) {
        desktop().notify(staleRuntimeNotice(row, [store = QPointer(this), path = row.path()] {
            if (store)
                store->stopRuntime(path);
        }));
    }
}
