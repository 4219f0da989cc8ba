#pragma once

#include "cleanup/MassAction.h"
#include "model/SnapshotScanResult.h"
#include "platform/Host.h"

/// Takes the stack down and keeps its volumes. A stack that is left to the user is not tried.
MassActionStatus stopStack(const Host &host, const MassAction::StopStack &step, const SnapshotScanResult &snapshot);

/// Takes the worktree's running stacks down and asks its processes to quit. Paused things, agent chats, containers
/// outside Compose and stacks that the client cannot take down are left as they are, and the outcome says how to stop
/// them by hand. When part of it fails, the outcome names what it did, with the pids, and what still runs. It does not
/// wait for the processes to end.
MassActionStatus stopRuntime(const Host &host, const MassAction::StopRuntime &step, const SnapshotScanResult &snapshot);

/// The processes that a stop asks to quit: neither paused ones nor agent chats.
QList<ProcessIdentity> unpausedProcesses(const RuntimeScopeSnapshot &runtime);

/// The processes that a step of this kind asks to quit when it is carried out against the snapshot.
QList<ProcessIdentity> processesStoppedBy(const MassActionKind &kind, const SnapshotScanResult &snapshot);

/// The step's target as the session log names it: its path or id, and the pids that it asks to quit.
QString loggedTarget(const MassActionKind &kind, const SnapshotScanResult &snapshot);

/// Whether the snapshot still shows the target of a stop running or paused. What is left to the user is left out,
/// since no stop acts on it.
bool stopTargetIsLive(const MassActionKind &kind, const SnapshotScanResult &snapshot);

/// Whether a stop of the scope has anything to act on: a process to quit or a stack to take down.
bool hasSomethingToStop(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits);
/// The running stacks that a stop takes down: all of them but those left to the user.
QList<ComposeStackSnapshot> stacksToTakeDown(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits);
/// The running stacks that are left to the user: those that need compose when the client lacks it, and those whose
/// stop failed last time, which would fail again for the same reason.
QList<ComposeStackSnapshot> stacksToStopByHand(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits);
/// The containers that run there outside Compose. No stop takes them down, for nothing tells how they were started.
QList<ContainerSnapshot> containersToStopByHand(const RuntimeScopeSnapshot &runtime);
/// What stops them: "docker stop web db".
QString stopByHandCommand(const QList<ContainerSnapshot> &containers);

/// Whether the advice comes before a stop, or after one that left it running, which it then says first.
enum class ByHand { beforeStop, afterStop };
/// Why they are left to the user, and the command.
QString stopByHandAdvice(const QList<ContainerSnapshot> &containers, ByHand moment = ByHand::beforeStop);
/// Why the stack is left to the user, and the command that stops its running containers.
QString stackByHandAdvice(const ComposeStackSnapshot &stack, const StackStopLimits &limits,
                          ByHand moment = ByHand::beforeStop);
/// The running containers there that no stop can end: those of the stacks left to the user, and those outside Compose.
QList<ContainerSnapshot> containersLeftToUser(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits);
/// The one command that stops all that runs there and that no stop can end, or empty.
QString byHandCommand(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits);
/// All that runs there and that no stop can end, each with why and its command, or empty.
QString byHandAdvice(const RuntimeScopeSnapshot &runtime, const StackStopLimits &limits,
                     ByHand moment = ByHand::beforeStop);

/// Whether any container but these carries the Compose project's name. Compose goes by that name alone, so taking
/// the stack down would take that container too.
bool composeProjectReachesBeyond(const QString &composeProject, const QList<ContainerSnapshot> &own,
                                 const SnapshotScanResult &snapshot);
