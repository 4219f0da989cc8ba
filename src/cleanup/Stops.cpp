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

/// Compose finds a stack by its folder. Without the folder, the containers are stopped one by one, which needs no
/// Compose.
bool needsCompose(const ComposeStackSnapshot &stack)
{
    return QFileInfo(stack.workingDirectory).isDir();
}

QList<ContainerSnapshot> runningContainers(const ComposeStackSnapshot &stack)
{
    return filtered(stack.containers, &ContainerSnapshot::isActive);
}

/// Why Docker did not take the stack down, when it did not.
Result<> takeDown(const Host &host, const ComposeStackSnapshot &stack)
{
    const QStringList arguments = needsCompose(stack)
        ? QStringList{u"compose"_s,        u"--project-directory"_s, stack.workingDirectory,
                      u"--project-name"_s, stack.projectName,        u"down"_s}
        : QStringList{u"stop"_s} + mapped(runningContainers(stack), &ContainerSnapshot::id);
    const ShellOutcome outcome = host.programs.run(Tool::docker, arguments, dockerTimeout);
    if (!outcome)
        return Failure{outcome.error().timeout ? u"Docker did not answer in time"_s : outcome.error().message};
    if (outcome->exitCode != 0)
        return Failure{outcome->complaint()};
    return {};
}

/// "stopped 2 containers, quit 2 processes", and with `namesPids` "(pids 4242, 4243)" after the processes.
QString stopSummary(qsizetype containerCount, const QStringList &quit, bool namesPids = false)
{
    QStringList parts;
    if (containerCount > 0)
        parts << u"stopped "_s + counted(containerCount, u"container"_s);
    if (!quit.isEmpty()) {
        const QString pids =
            namesPids ? u" (%1 %2)"_s.arg(quit.size() == 1 ? u"pid"_s : u"pids"_s, quit.join(u", ")) : QString();
        parts << u"quit "_s + counted(quit.size(), u"process"_s, u"processes"_s) + pids;
    }
    return parts.isEmpty() ? u"nothing left running"_s : parts.join(u", ");
}

} // namespace

MassActionStatus stopStack(const Host &host, const MassAction::StopStack &step, const SnapshotScanResult &snapshot)
{
    const auto stack = findStack(step, snapshot);
    if (!stack || !stack->isRunning())
        return MassActionStatus::failure(u"The stack no longer matches the reviewed running state"_s);
    if (snapshot.lacksCompose && needsCompose(*stack))
        return MassActionStatus::failure(stackByHandAdvice(*stack));
    if (const auto blocker = stackBlocker(host, {*stack}, stack->containers, snapshot))
        return MassActionStatus::failure(*blocker);
    if (const Result<> down = takeDown(host, *stack); !down)
        return MassActionStatus::failure(u"Docker could not stop %1: %2"_s.arg(stack->projectName, down.error()));
    return MassActionStatus::success(u"stopped %1. Volumes kept."_s.arg(stack->projectName));
}

MassActionStatus stopRuntime(const Host &host, const MassAction::StopRuntime &step, const SnapshotScanResult &snapshot)
{
    const auto found = FoundWorktree::in(snapshot, step.projectID, step.worktreePath);
    if (!found)
        return MassActionStatus::failure(u"Worktree no longer matches the reviewed state"_s);
    const RuntimeScopeSnapshot runtime = found->runtime();
    const QString byHand = byHandAdvice(runtime, snapshot.lacksCompose);
    if (!byHand.isEmpty() && !hasSomethingToStop(runtime, snapshot.lacksCompose))
        return MassActionStatus::failure(byHand);
    const auto stacks = stacksToTakeDown(runtime, snapshot.lacksCompose);
    if (const auto blocker = stackBlocker(host, stacks, runtime.containers, snapshot))
        return MassActionStatus::failure(*blocker);

    QStringList failures;
    qsizetype containerCount = 0;
    for (const ComposeStackSnapshot &stack : stacks) {
        if (const Result<> down = takeDown(host, stack))
            containerCount += stack.containers.size();
        else
            failures << u"could not stop %1, which still runs: %2"_s.arg(stack.projectName, down.error());
    }
    QList<int> quitPids;
    for (const ProcessIdentity &process : unpausedProcesses(runtime)) {
        if (const MassActionStatus asked = quitProcess(host, process); asked.isFailure())
            failures << u"pid %1: %2"_s.arg(QString::number(process.pid), asked.text);
        else
            quitPids << process.pid;
    }
    const QStringList quit = mapped(quitPids, [](int pid) { return QString::number(pid); });
    if (failures.isEmpty())
        return MassActionStatus::success(dotted({stopSummary(containerCount, quit), byHand}));
    if (containerCount == 0 && quit.isEmpty())
        return MassActionStatus::failure(dotted({dotted(failures), byHand}));
    // What it ended stays ended, and the user must know which processes those were.
    MassActionStatus partly = MassActionStatus::failure(
        dotted({stopSummary(containerCount, quit, true), dotted(failures), byHand}), MassActionStatus::Done::part);
    partly.quitPids = quitPids;
    return partly;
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
        return found
            && (hasSomethingToStop(found->runtime(), snapshot.lacksCompose)
                || found->runtime().pausedRuntimeCount() > 0);
    }
    if (const auto *const step = std::get_if<MassAction::StopStack>(&kind)) {
        const auto stack = findStack(*step, snapshot);
        return stack && std::ranges::any_of(stack->containers, &ContainerSnapshot::isActiveOrPaused);
    }
    return false;
}

bool hasSomethingToStop(const RuntimeScopeSnapshot &runtime, bool lacksCompose)
{
    return !runtime.runningProcesses().isEmpty() || !stacksToTakeDown(runtime, lacksCompose).isEmpty();
}

QList<ComposeStackSnapshot> stacksToTakeDown(const RuntimeScopeSnapshot &runtime, bool lacksCompose)
{
    return filtered(runtime.runningStacks(),
                    [&](const ComposeStackSnapshot &stack) { return !lacksCompose || !needsCompose(stack); });
}

QList<ComposeStackSnapshot> stacksToStopByHand(const RuntimeScopeSnapshot &runtime, bool lacksCompose)
{
    if (!lacksCompose)
        return {};
    return filtered(runtime.runningStacks(), needsCompose);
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

QString stackByHandAdvice(const ComposeStackSnapshot &stack)
{
    return u"The stack %1 cannot be stopped here, because docker compose is not available, so it must be stopped by "
           "hand: %2"_s.arg(stack.displayName(), stopByHandCommand(runningContainers(stack)));
}

QString byHandAdvice(const RuntimeScopeSnapshot &runtime, bool lacksCompose)
{
    QStringList advice = mapped(stacksToStopByHand(runtime, lacksCompose), stackByHandAdvice);
    if (const QList<ContainerSnapshot> outside = containersToStopByHand(runtime); !outside.isEmpty())
        advice << stopByHandAdvice(outside);
    return dotted(advice);
}

bool composeProjectReachesBeyond(const QString &composeProject, const QList<ContainerSnapshot> &own,
                                 const SnapshotScanResult &snapshot)
{
    return std::ranges::any_of(snapshot.allContainers(), [&](const ContainerSnapshot &container) {
        return container.composeProject == composeProject && !findBy(own, &ContainerSnapshot::id, container.id);
    });
}
