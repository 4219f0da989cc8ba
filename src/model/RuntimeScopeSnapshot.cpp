#include "model/RuntimeScopeSnapshot.h"

#include "base/Lists.h"

#include <QSet>

#include <tuple>

namespace {

bool isLowered(const ProcessListener &process)
{
    return process.nice > 0;
}

} // namespace

bool isBusier(const ProcessListener &left, const ProcessListener &right)
{
    return std::tie(right.cpuPercent, right.residentMemoryBytes, left.pid, left.port)
        < std::tie(left.cpuPercent, left.residentMemoryBytes, right.pid, right.port);
}

QList<ProcessListener> RuntimeScopeSnapshot::processes() const
{
    if (listeners.size() < 2)
        return listeners;

    QSet<int> seen;
    QList<ProcessListener> unique;
    for (const ProcessListener &listener : listeners) {
        if (!seen.contains(listener.pid))
            unique << listener;
        seen << listener.pid;
    }
    std::ranges::sort(unique, isBusier);
    return unique;
}

QList<ProcessListener> RuntimeScopeSnapshot::runtimeProcesses() const
{
    return filtered(processes(), std::not_fn(&ProcessListener::isAgentChat));
}

QList<ProcessListener> RuntimeScopeSnapshot::runningProcesses() const
{
    return filtered(runtimeProcesses(), std::not_fn(&ProcessListener::isStopped));
}

QList<ComposeStackSnapshot> RuntimeScopeSnapshot::runningStacks() const
{
    return filtered(composeStacks(), &ComposeStackSnapshot::isRunning);
}

int RuntimeScopeSnapshot::activeRuntimeCount() const
{
    return int(std::ranges::count(runtimeProcesses(), false, &ProcessListener::isStopped)
               + std::ranges::count_if(containers, &ContainerSnapshot::isActive));
}

int RuntimeScopeSnapshot::pausedRuntimeCount() const
{
    return int(std::ranges::count_if(runtimeProcesses(), &ProcessListener::isStopped)
               + std::ranges::count_if(containers, &ContainerSnapshot::isPaused));
}

bool RuntimeScopeSnapshot::hasAgentChat() const
{
    return std::ranges::any_of(listeners, &ProcessListener::isAgentChat);
}

double RuntimeScopeSnapshot::totalCPUPercent() const
{
    return summed(processes(), &ProcessListener::cpuPercent) + summed(containers, &ContainerSnapshot::cpuPercent);
}

quint64 RuntimeScopeSnapshot::totalResidentMemoryBytes() const
{
    return summed(processes(), &ProcessListener::residentMemoryBytes)
        + summed(containers, &ContainerSnapshot::residentMemoryBytes);
}

bool RuntimeScopeSnapshot::canLowerPriority() const
{
    return std::ranges::any_of(runtimeProcesses(), [](const ProcessListener &process) {
        return !process.isStopped() && process.nice < lowPriorityNice;
    });
}

bool RuntimeScopeSnapshot::canRestorePriority() const
{
    return std::ranges::any_of(runtimeProcesses(), isLowered);
}

bool RuntimeScopeSnapshot::isLowPriority() const
{
    const auto running = runtimeProcesses();
    return !running.isEmpty() && std::ranges::all_of(running, isLowered);
}
