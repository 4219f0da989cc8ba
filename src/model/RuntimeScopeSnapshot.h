#pragma once

#include "model/ContainerSnapshot.h"
#include "model/ProcessListener.h"

/// The nice value of a process whose priority we lowered.
inline constexpr int lowPriorityNice = 10;

/// More CPU first, then more memory, then by pid and port.
bool isBusier(const ProcessListener &left, const ProcessListener &right);

/// What runs in one worktree, in a project outside its worktrees, or in a whole project.
struct RuntimeScopeSnapshot {
    QString id;
    QList<ContainerSnapshot> containers;
    QList<ProcessListener> listeners;
    /// A container that is filed elsewhere mounts one of its folders, or reaches it through a folder above it.
    bool hasSharedContainerOccupancy = false;
    /// The name of a container filed elsewhere that reaches it only through a folder above it, or empty.
    QString containerAbove;

    /// The first entry of each pid, busiest first.
    QList<ProcessListener> processes() const;
    /// The same without agent chats.
    QList<ProcessListener> runtimeProcesses() const;
    QList<ComposeStackSnapshot> composeStacks() const { return composeStacksOf(containers); }
    /// What a stop acts on: the runtime processes that are not paused, and the stacks that run.
    QList<ProcessListener> runningProcesses() const;
    QList<ComposeStackSnapshot> runningStacks() const;

    int activeRuntimeCount() const;
    int pausedRuntimeCount() const;
    bool hasAgentChat() const;
    /// Something runs or is paused.
    bool isLive() const { return activeRuntimeCount() + pausedRuntimeCount() > 0; }
    bool isPausedOnly() const { return activeRuntimeCount() == 0 && pausedRuntimeCount() > 0; }
    /// Anything at all uses the folder: it is live, has a chat open, or another's container reaches it.
    bool isOccupied() const { return isLive() || hasAgentChat() || hasSharedContainerOccupancy; }

    double totalCPUPercent() const;
    quint64 totalResidentMemoryBytes() const;

    bool canLowerPriority() const;
    bool canRestorePriority() const;
    bool isLowPriority() const;

    bool operator==(const RuntimeScopeSnapshot &) const = default;
};
