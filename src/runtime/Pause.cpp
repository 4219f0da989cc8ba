#include "base/Lists.h"
#include "platform/Words.h"
#include "runtime/InspectedContainer.h"
#include "runtime/InspectedProcess.h"
#include "runtime/QuitProcess.h"
#include "runtime/RuntimeActionController.h"
#include "scan/SnapshotScanner.h"

#include <unistd.h>

namespace {

std::optional<RuntimeScopeSnapshot> runtimeOf(const RuntimeScope &scope, const ProjectSnapshot &project)
{
    if (!scope.worktreePath)
        return project.wholeRuntime();
    const WorktreeSnapshot *worktree = project.worktreeAt(*scope.worktreePath);
    return worktree ? std::optional(project.runtime(*worktree)) : std::nullopt;
}

bool canBePaused(const ProcessListener &process)
{
    return !process.isStopped() && process.pid > 1 && process.pid != getpid() && process.userID == int(getuid());
}

PausedContainerIdentity receiptFor(const ContainerSnapshot &container, const ProjectSnapshot &project,
                                   const QString &owner)
{
    return {
        .projectID = project.id(),
        .worktreePath = project.owningWorktreePath(container.filingPath()),
        .id = container.id,
        .name = container.name,
        .composeProject = container.composeProject,
        .workingDirectory = container.workingDirectory,
        .owners = {owner},
        .firstPausedAt = QDateTime::currentDateTimeUtc(),
    };
}

/// The folder in which the process itself works. What a chat started is filed under the chat's.
const QString &realFolder(const ProcessListener &process)
{
    return process.ownWorkingDirectory.isEmpty() ? process.workingDirectory : process.ownWorkingDirectory;
}

PausedProcessIdentity receiptFor(const ProcessListener &process, const ProjectSnapshot &project, const QString &owner)
{
    return {
        .projectID = project.id(),
        .worktreePath = project.owningWorktreePath(process.filingPath()),
        .pid = process.pid,
        .command = process.command,
        .workingDirectory = realFolder(process),
        .startTime = process.startTime,
        .startStamp = process.startStamp,
        .userID = process.userID,
        .owners = {owner},
        .firstPausedAt = QDateTime::currentDateTimeUtc(),
    };
}

bool covers(const PausedContainerIdentity &receipt, const ContainerSnapshot &container)
{
    return InspectedContainer{receipt.id, receipt.name, receipt.composeProject, receipt.workingDirectory}.is(container);
}

bool covers(const PausedProcessIdentity &receipt, const ProcessListener &process)
{
    return identityOf(process).is(identityOf(receipt)) && process.userID == receipt.userID
        && process.command == receipt.command && realFolder(process) == receipt.workingDirectory;
}

Result<> freeze(const Host &host, const PausedContainerIdentity &receipt)
{
    if (!host.programs.find(Tool::docker))
        return Failure{u"Docker is unavailable for %1."_s.arg(receipt.name)};
    const auto container = inspectContainer(host, receipt.id);
    if (!container || !container->is(receipt) || !container->isRunning || container->isPaused)
        return Failure{u"Container %1 changed before it could be paused."_s.arg(receipt.name)};
    if (!pauseContainer(host, receipt.id))
        return Failure{u"Docker could not pause %1."_s.arg(receipt.name)};
    return {};
}

Result<> freeze(const Host &host, const PausedProcessIdentity &receipt)
{
    const auto process = inspectProcess(host, receipt.pid);
    if (!process || !process->is(receipt) || process->workingDirectory != receipt.workingDirectory
        || process->isStopped())
        return Failure{u"PID %1 changed before it could be paused."_s.arg(receipt.pid)};
    if (host.processes->signal(process->record.identity(), Signal::stop) != SignalOutcome::sent)
        return Failure{platformWords(u"macOS could not suspend PID %1."_s).arg(receipt.pid)};
    return {};
}

Result<> rollBack(const Host &host, const PausedContainerIdentity &receipt)
{
    if (!unpauseContainer(host, receipt.id))
        return Failure{u"%1 remained paused"_s.arg(receipt.name)};
    return {};
}

Result<> rollBack(const Host &host, const PausedProcessIdentity &receipt)
{
    if (host.processes->signal(identityOf(receipt), Signal::resume) != SignalOutcome::sent)
        return Failure{u"PID %1 remained suspended"_s.arg(receipt.pid)};
    return {};
}

/// One pause of one scope, from its first target to its last.
class PauseRun
{
public:
    PauseRun(const Host &host, const ProjectSnapshot &project, QString owner)
        : m_host(host), m_project(project), m_owner(std::move(owner))
    {
    }

    /// Pauses the runtime and enters all that then is paused into the registry.
    ActionMessage pause(const RuntimeScopeSnapshot &runtime, PauseRegistry &registry)
    {
        const auto containers = freezeAll(filtered(runtime.containers, &ContainerSnapshot::isActive));
        const auto processes = freezeAll(filtered(runtime.runtimeProcesses(), canBePaused));
        if (!m_problems.isEmpty()) {
            registry.containers << stillPausedAfterRollback(containers);
            registry.processes << stillPausedAfterRollback(processes);
            return ActionMessage::failure(u"Pause incomplete"_s, m_problems.join(u' '));
        }

        const int adopted = adopt(filtered(runtime.containers, &ContainerSnapshot::isPaused), registry.containers)
            + adopt(filtered(runtime.runtimeProcesses(), &ProcessListener::isStopped), registry.processes);
        registry.containers << containers;
        registry.processes << processes;
        if (containers.isEmpty() && processes.isEmpty() && adopted == 0)
            return ActionMessage::info(u"Nothing to pause"_s,
                                       u"Nothing running could be tied to a project for sure."_s);
        return ActionMessage::success(
            u"Paused"_s,
            u"Paused %1 container(s) and %2 process(es). Ports and memory remain allocated."_s.arg(containers.size())
                .arg(processes.size()));
    }

private:
    bool succeeded(const Result<> &step)
    {
        if (!step)
            m_problems << step.error();
        return bool(step);
    }

    template<typename Target, typename Receipt = decltype(receiptFor(Target(), {}, {}))>
    QList<Receipt> freezeAll(const QList<Target> &targets)
    {
        const auto receipts =
            mapped(targets, [&](const Target &target) { return receiptFor(target, m_project, m_owner); });
        return filtered(receipts, [&](const Receipt &receipt) { return succeeded(freeze(m_host, receipt)); });
    }

    template<typename Receipt>
    QList<Receipt> stillPausedAfterRollback(const QList<Receipt> &receipts)
    {
        return filtered(receipts, [&](const Receipt &receipt) { return !succeeded(rollBack(m_host, receipt)); });
    }

    /// Joins the owners of what another scope has paused. What has no receipt was paused by somebody else.
    template<typename Target, typename Receipt>
    int adopt(const QList<Target> &paused, QList<Receipt> &receipts) const
    {
        int count = 0;
        for (Receipt &receipt : receipts) {
            if (std::ranges::any_of(paused, [&](const Target &target) { return covers(receipt, target); })) {
                receipt.owners << m_owner;
                ++count;
            }
        }
        return count;
    }

    const Host &m_host;
    const ProjectSnapshot &m_project;
    QString m_owner;
    QStringList m_problems;
};

} // namespace

RuntimeActionOutcome RuntimeActionController::pause(const Host &host, const RuntimeScope &scope,
                                                    const AppSettings &settings, PauseRegistry registry)
{
    const SnapshotScanner scanner(host);
    const SnapshotScanResult before = scanner.scanResult(settings);
    const auto blocked = [&](const QString &reason) {
        return RuntimeActionOutcome{registry, before, ActionMessage::failure(u"Pause blocked"_s, reason)};
    };
    if (!before.cleanupEvidenceIsComplete())
        return blocked(u"Velk Zeduv could not tell what is running there. Fix the scan problem and try again."_s);
    const ProjectSnapshot *project = before.project(scope.projectID);
    const auto runtime = project ? runtimeOf(scope, *project) : std::nullopt;
    if (!runtime)
        return blocked(u"That is gone now. Scan again and try once more."_s);

    const ActionMessage message = PauseRun(host, *project, scope.ownerKey()).pause(*runtime, registry);
    return {registry, scanner.scanResult(settings), message};
}
