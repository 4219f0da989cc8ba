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

/// Why a stop here does not take the stack down, or nothing when it does. A stop that failed is not tried again, for
/// it would fail for the same reason.
std::optional<QString> whyLeftToUser(const ComposeStackSnapshot &stack, const StackStopLimits &limits)
{
    if (const auto failed = limits.failedLastTime.constFind(stack.id); failed != limits.failedLastTime.cend())
        return u"could not be stopped last time (%1)"_s.arg(*failed);
    if (limits.lacksCompose && needsCompose(stack))
        return u"cannot be stopped here, because docker compose is not available"_s;
    return std::nullopt;
}

/// "The stack web cannot be stopped here, …, so it must be stopped by hand: docker stop web-1", and after a stop
/// "The stack web still runs. It cannot be stopped here, …".
QString leftToUser(const QString &subject, bool several, const QString &why, const QString &command, ByHand moment)
{
    const QString pronoun = several ? u"they"_s : u"it"_s;
    const QString cause = moment == ByHand::afterStop
        ? u"%1 %2. %3 %4"_s.arg(subject, several ? u"still run"_s : u"still runs"_s, several ? u"They"_s : u"It"_s, why)
        : subject + u' ' + why;
    return u"%1, so %2 must be stopped by hand: %3"_s.arg(cause, pronoun, command);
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
    if (whyLeftToUser(*stack, snapshot.stopLimits()))
        return MassActionStatus::failure(stackByHandAdvice(*stack, snapshot.stopLimits()));
    if (const auto blocker = stackBlocker(host, {*stack}, stack->containers, snapshot))
        return MassActionStatus::failure(*blocker);
    if (const Result<> down = takeDown(host, *stack); !down) {
        MassActionStatus failed =
            MassActionStatus::failure(u"Docker could not stop %1: %2"_s.arg(stack->projectName, down.error()));
        failed.unstoppedStacks.insert(stack->id, down.error());
        return failed;
    }
    return MassActionStatus::success(u"stopped %1. Volumes kept."_s.arg(stack->projectName));
}

MassActionStatus stopRuntime(const Host &host, const MassAction::StopRuntime &step, const SnapshotScanResult &snapshot)
{
    const auto found = FoundWorktree::in(snapshot, step.projectID, step.worktreePath);
    if (!found)
        return MassActionStatus::failure(u"Worktree no longer matches the reviewed state"_s);
    const RuntimeScopeSnapshot runtime = found->runtime();
    const StackStopLimits limits = snapshot.stopLimits();
    if (!hasSomethingToStop(runtime, limits)) {
        if (const QString byHand = byHandAdvice(runtime, limits); !byHand.isEmpty())
            return MassActionStatus::failure(byHand);
    }
    const auto stacks = stacksToTakeDown(runtime, limits);
    if (const auto blocker = stackBlocker(host, stacks, runtime.containers, snapshot))
        return MassActionStatus::failure(*blocker);

    QStringList failures;
    QHash<QString, QString> unstopped;
    qsizetype containerCount = 0;
    for (const ComposeStackSnapshot &stack : stacks) {
        if (const Result<> down = takeDown(host, stack)) {
            containerCount += stack.containers.size();
        } else {
            failures << u"could not stop %1, which still runs: %2"_s.arg(stack.projectName, down.error());
            unstopped.insert(stack.id, down.error());
        }
    }
    QList<int> quitPids;
    for (const ProcessIdentity &process : unpausedProcesses(runtime)) {
        if (const MassActionStatus asked = quitProcess(host, process); asked.isFailure())
            failures << u"pid %1: %2"_s.arg(QString::number(process.pid), asked.text);
        else
            quitPids << process.pid;
    }
    // What the user must stop is said after the stop, as what still runs.
    const QString leftRunning = byHandAdvice(runtime, limits, ByHand::afterStop);
    const QStringList quit = mapped(quitPids, [](int pid) { return QString::number(pid); });
    if (failures.isEmpty() && leftRunning.isEmpty())
        return MassActionStatus::success(stopSummary(containerCount, quit));
    MassActionStatus outcome = containerCount == 0 && quit.isEmpty()
        ? MassActionStatus::failure(dotted({dotted(failures), leftRunning}))
        // What it ended stays ended, and the user must know which processes those were.
        : MassActionStatus::failure(dotted({stopSummary(containerCount, quit, true), dotted(failures), leftRunning}),
                                    MassActionStatus::Done::part);
    outcome.quitPids = quitPids;
    outcome.unstoppedStacks = unstopped;
    return outcome;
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
            && (hasSomethingToStop(found->runtime(), snapshot.stopLimits())
                || found->runtime().pausedRuntimeCount() > 0);
    }
    if (const auto *const step = std::get_if<MassAction::StopStack>(&kind)) {
        const auto stack = findStack(*step, snapshot);
        return stack && std::ranges::any_of(stack->containers, &ContainerSnapshot::isActiveOrPaused);
    }
    return false;
}

bool hasSomethingToStop(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits)
{
    return !runtime.runningProcesses().isEmpty() || !stacksToTakeDown(runtime, limits).isEmpty();
}

QList<ComposeStackSnapshot> stacksToTakeDown(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits)
{
    return filtered(runtime.runningStacks(),
                    [&](const ComposeStackSnapshot &stack) { return !whyLeftToUser(stack, limits); });
}

QList<ComposeStackSnapshot> stacksToStopByHand(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits)
{
    return filtered(runtime.runningStacks(),
                    [&](const ComposeStackSnapshot &stack) { return whyLeftToUser(stack, limits).has_value(); });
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

QString stopByHandAdvice(const QList<ContainerSnapshot> &containers, ByHand moment)
{
    const bool several = containers.size() > 1;
    const QString names = mapped(containers, &ContainerSnapshot::name).join(u", "_s);
    return leftToUser(u"The %1 %2"_s.arg(several ? u"containers"_s : u"container"_s, names), several,
                      several ? u"are not part of a Compose stack"_s : u"is not part of a Compose stack"_s,
                      stopByHandCommand(containers), moment);
}

QString stackByHandAdvice(const ComposeStackSnapshot &stack, const StackStopLimits &limits, ByHand moment)
{
    return leftToUser(u"The stack "_s + stack.displayName(), false,
                      whyLeftToUser(stack, limits).value_or(u"cannot be stopped here"_s),
                      stopByHandCommand(runningContainers(stack)), moment);
}

QList<ContainerSnapshot> containersLeftToUser(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits)
{
    QList<ContainerSnapshot> containers;
    for (const ComposeStackSnapshot &stack : stacksToStopByHand(runtime, limits))
        containers << runningContainers(stack);
    return containers + containersToStopByHand(runtime);
}

QString byHandCommand(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits)
{
    const QList<ContainerSnapshot> containers = containersLeftToUser(runtime, limits);
    return containers.isEmpty() ? QString() : stopByHandCommand(containers);
}

QString byHandAdvice(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits, ByHand moment)
{
    QStringList advice = mapped(stacksToStopByHand(runtime, limits), [&](const ComposeStackSnapshot &stack) {
        return stackByHandAdvice(stack, limits, moment);
    });
    if (const QList<ContainerSnapshot> outside = containersToStopByHand(runtime); !outside.isEmpty())
        advice << stopByHandAdvice(outside, moment);
    return dotted(advice);
}

bool composeProjectReachesBeyond(const QString &composeProject, const QList<ContainerSnapshot> &own,
                                 const SnapshotScanResult &snapshot)
{
    return std::ranges::any_of(snapshot.allContainers(), [&](const ContainerSnapshot &container) {
        return container.composeProject == composeProject && !findBy(own, &ContainerSnapshot::id, container.id);
    });
}
