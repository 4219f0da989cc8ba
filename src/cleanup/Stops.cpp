#include "cleanup/Stops.h"

#include "base/Literals.h"
#include "base/Text.h"
#include "cleanup/FoundWorktree.h"
#include "runtime/QuitProcess.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr auto dockerTimeout = 180s;

std::optional<ComposeStackSnapshot> findStack(const MassAction::StopStack &step, const SnapshotScanResult &snapshot)
{
    const ProjectSnapshot *const project = snapshot.project(step.projectID);
    const auto stacks = project ? project->composeStacks() : QList<ComposeStackSnapshot>();
    const ComposeStackSnapshot *const stack = findBy(stacks, &ComposeStackSnapshot::id, step.stackID);
    return stack ? std::optional(*stack) : std::nullopt;
}

/// Why these stacks, whose containers are all among `own`, cannot be taken down.
std::optional<QString> stackBlocker(const Host &host, const QList<ComposeStackSnapshot> &stacks,
                                    const QList<ContainerSnapshot> &own, const SnapshotScanResult &snapshot)
{
    if (!stacks.isEmpty() && !host.programs.find(Tool::docker))
        return u"Docker could not be found"_s;
    for (const ComposeStackSnapshot &stack : stacks) {
        if (composeProjectReachesBeyond(stack.projectName, own, snapshot))
            return u"This Compose stack also contains another scope's containers. Stop it separately. Nothing was stopped."_s;
    }
    return std::nullopt;
}

bool takeDown(const Host &host, const ComposeStackSnapshot &stack)
{
    const auto runningIDs = mapped(filtered(stack.containers, &ContainerSnapshot::isActive), &ContainerSnapshot::id);
    const QStringList arguments = QFileInfo(stack.workingDirectory).isDir()
        ? QStringList{u"compose"_s,        u"--project-directory"_s, stack.workingDirectory,
                      u"--project-name"_s, stack.projectName,        u"down"_s}
        : QStringList{u"stop"_s} + runningIDs;
    return Shell::outputOf(host.programs.run(Tool::docker, arguments, dockerTimeout)).has_value();
}

QString stopSummary(qsizetype containerCount, qsizetype processCount)
{
    QStringList parts;
    if (containerCount > 0)
        parts << u"stopped "_s + counted(containerCount, u"container"_s);
    if (processCount > 0)
        parts << u"quit "_s + counted(processCount, u"process"_s, u"processes"_s);
    return parts.isEmpty() ? u"nothing left running"_s : parts.join(u", ");
}

} // namespace

MassActionStatus stopStack(const Host &host, const MassAction::StopStack &step, const SnapshotScanResult &snapshot)
{
    const auto stack = findStack(step, snapshot);
    if (!stack || !stack->isRunning())
        return MassActionStatus::failure(u"The stack no longer matches the reviewed running state"_s);
    if (const auto blocker = stackBlocker(host, {*stack}, stack->containers, snapshot))
        return MassActionStatus::failure(*blocker);
    if (!takeDown(host, *stack))
        return MassActionStatus::failure(u"Docker could not stop "_s + stack->projectName);
    return MassActionStatus::success(u"stopped %1. Volumes kept."_s.arg(stack->projectName));
}

MassActionStatus stopRuntime(const Host &host, const MassAction::StopRuntime &step, const SnapshotScanResult &snapshot)
{
    const auto found = FoundWorktree::in(snapshot, step.projectID, step.worktreePath);
    if (!found)
        return MassActionStatus::failure(u"Worktree no longer matches the reviewed state"_s);
    const RuntimeScopeSnapshot runtime = found->runtime();
    const QList<ContainerSnapshot> byHand = containersToStopByHand(runtime);
    if (!byHand.isEmpty() && !hasSomethingToStop(runtime))
        return MassActionStatus::failure(stopByHandAdvice(byHand));
    const auto stacks = runtime.runningStacks();
    if (const auto blocker = stackBlocker(host, stacks, runtime.containers, snapshot))
        return MassActionStatus::failure(*blocker);

    QStringList failures;
    qsizetype containerCount = 0;
    for (const ComposeStackSnapshot &stack : stacks) {
        if (takeDown(host, stack))
            containerCount += stack.containers.size();
        else
            failures << u"could not stop "_s + stack.projectName;
    }
    const QList<ProcessIdentity> processes = unpausedProcesses(runtime);
    for (const ProcessIdentity &process : processes) {
        if (const MassActionStatus quit = quitProcess(host, process); quit.isFailure())
            failures << u"pid %1: %2"_s.arg(QString::number(process.pid), quit.text);
    }
    if (!failures.isEmpty())
        return MassActionStatus::failure(dotted(failures));
    return MassActionStatus::success(dotted(
        {stopSummary(containerCount, processes.size()), byHand.isEmpty() ? QString() : stopByHandAdvice(byHand)}));
}

QList<ProcessIdentity> unpausedProcesses(const RuntimeScopeSnapshot &runtime)
{
    return mapped(runtime.runningProcesses(), identityOf);
}

QList<ProcessIdentity> processesStoppedBy(const MassActionKind &kind, const SnapshotScanResult &snapshot)
{
    const auto *const step = std::get_if<MassAction::StopRuntime>(&kind);
    const auto found = step ? FoundWorktree::in(snapshot, step->projectID, step->worktreePath) : std::nullopt;
    return found ? unpausedProcesses(found->runtime()) : QList<ProcessIdentity>();
}

QString loggedTarget(const MassActionKind &kind, const SnapshotScanResult &snapshot)
{
    const QList<ProcessIdentity> processes = processesStoppedBy(kind, snapshot);
    if (processes.isEmpty())
        return phaseKey(kind);
    const QStringList pids =
        mapped(processes, [](const ProcessIdentity &process) { return QString::number(process.pid); });
    return u"%1 (pids %2)"_s.arg(phaseKey(kind), pids.join(u", "));
}

bool stopTargetIsLive(const MassActionKind &kind, const SnapshotScanResult &snapshot)
{
    if (const auto *const step = std::get_if<MassAction::StopRuntime>(&kind)) {
        const auto found = FoundWorktree::in(snapshot, step->projectID, step->worktreePath);
        return found && (hasSomethingToStop(found->runtime()) || found->runtime().pausedRuntimeCount() > 0);
    }
    if (const auto *const step = std::get_if<MassAction::StopStack>(&kind)) {
        const auto stack = findStack(*step, snapshot);
        return stack && std::ranges::any_of(stack->containers, &ContainerSnapshot::isActiveOrPaused);
    }
    return false;
}

bool hasSomethingToStop(const RuntimeScopeSnapshot &runtime)
{
    return !runtime.runningProcesses().isEmpty() || !runtime.runningStacks().isEmpty();
}

QList<ContainerSnapshot> containersToStopByHand(const RuntimeScopeSnapshot &runtime)
{
    return filtered(runtime.containers, [](const ContainerSnapshot &container) {
        return container.isActive() && container.composeProject.isEmpty();
    });
}

QString stopByHandCommand(const QList<ContainerSnapshot> &containers)
{
    return u"docker stop "_s + mapped(containers, &ContainerSnapshot::name).join(u' ');
}

QString stopByHandAdvice(const QList<ContainerSnapshot> &containers)
{
    const QString names = mapped(containers, &ContainerSnapshot::name).join(u", "_s);
    const QString advice = containers.size() == 1
        ? u"The container %1 is not part of a Compose stack, so it must be stopped by hand: %2"_s
        : u"The containers %1 are not part of a Compose stack, so they must be stopped by hand: %2"_s;
    return advice.arg(names, stopByHandCommand(containers));
}

bool composeProjectReachesBeyond(const QString &composeProject, const QList<ContainerSnapshot> &own,
                                 const SnapshotScanResult &snapshot)
{
    return std::ranges::any_of(snapshot.allContainers(), [&](const ContainerSnapshot &container) {
        return container.composeProject == composeProject && !findBy(own, &ContainerSnapshot::id, container.id);
    });
}
