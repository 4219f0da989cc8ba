#pragma once

#include "cleanup/MassAction.h"
#include "model/SnapshotScanResult.h"
#include "platform/Host.h"

/// Takes the stack down and keeps its volumes.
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

/// Whether the snapshot still shows the target of a stop running or paused. A container outside Compose is left out,
/// since no stop acts on it.
bool stopTargetIsLive(const MassActionKind &kind, const SnapshotScanResult &snapshot);

/// Whether a stop of the scope has anything to act on: a process to quit or a stack to take down. `lacksCompose` is
/// the scan's answer about the client.
bool hasSomethingToStop(const RuntimeScopeSnapshot &runtime, bool lacksCompose);
/// The running stacks that a stop takes down: all of them, unless the client lacks compose, which a stack whose folder
/// is there needs.
QList<ComposeStackSnapshot> stacksToTakeDown(const RuntimeScopeSnapshot &runtime, bool lacksCompose);
/// The running stacks that the client cannot take down.
QList<ComposeStackSnapshot> stacksToStopByHand(const RuntimeScopeSnapshot &runtime, bool lacksCompose);
/// The containers that run there outside Compose. No stop takes them down, for nothing tells how they were started.
QList<ContainerSnapshot> containersToStopByHand(const RuntimeScopeSnapshot &runtime);
/// What stops them: "docker stop web db".
QString stopByHandCommand(const QList<ContainerSnapshot> &containers);
/// Why they are left to the user, and the command.
QString stopByHandAdvice(const QList<ContainerSnapshot> &containers);
/// Why the stack is left to the user, and the command that stops its running containers.
QString stackByHandAdvice(const ComposeStackSnapshot &stack);
/// All that runs there and that no stop can end, each with why and its command, or empty.
QString byHandAdvice(const RuntimeScopeSnapshot &runtime, bool lacksCompose);

/// Whether any container but these carries the Compose project's name. Compose goes by that name alone, so taking
/// the stack down would take that container too.
bool composeProjectReachesBeyond(const QString &composeProject, const QList<ContainerSnapshot> &own,
                                 const SnapshotScanResult &snapshot);
