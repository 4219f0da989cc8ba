#include "scan/UsageSample.h"

#include "scan/ProcessRelationships.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr qsizetype mostGroups = 6;

struct Group {
    SystemPressure::Entry entry;
    /// The CPU of its busiest process, whose agent stands for the group.
    double peak = 0;
};

bool isHeavier(const SystemPressure::Entry &left, const SystemPressure::Entry &right)
{
    return std::tie(right.cpu, right.memory, left.name) < std::tie(left.cpu, left.memory, right.name);
}

SystemPressure pressureOf(const QList<ProcessLoad> &load)
{
    const AgentOrigins origins(relationshipsOf(load));
    SystemPressure pressure;
    QHash<QString, Group> groups;
    for (const ProcessLoad &process : load) {
        const QString &name = process.application.isEmpty() ? process.command : process.application;
        Group &group = groups[name];
        group.entry.name = name;
        group.entry.memory += process.residentMemoryBytes;
        if (process.cpuPercent <= 0)
            continue;

        const auto origin = origins.startedBy(process.pid);
        group.entry.cpu += process.cpuPercent;
        pressure.totalCPU += process.cpuPercent;
        if (origin)
            pressure.agentDrivenCPU += process.cpuPercent;
        if (process.cpuPercent > group.peak) {
            group.peak = process.cpuPercent;
            group.entry.via = origin ? std::optional(origin->name) : std::nullopt;
        }
    }
    for (const Group &group : std::as_const(groups))
        pressure.top << group.entry;
    std::ranges::sort(pressure.top, isHeavier);
    pressure.top = pressure.top.mid(0, mostGroups);
    return pressure;
}

} // namespace

UsageSample sampleUsage(const Host &host)
{
    const MachineSample sample = host.processes->sample();
    return {sample.usage, sample.load ? std::optional(pressureOf(*sample.load)) : std::nullopt};
}

std::optional<SystemPressure> systemPressureSample(const Host &host)
{
    return sampleUsage(host).pressure;
}

QList<ProcessListener> withUsage(QList<ProcessListener> listeners, const QHash<int, ProcessUsage> &usage)
{
    for (ProcessListener &listener : listeners) {
        const ProcessUsage present = usage.value(listener.pid);
        const ProcessIdentity known{listener.pid, listener.startTime, listener.startStamp};
        if (!known.is({listener.pid, present.startTime, present.startStamp})) {
            listener.cpuPercent = 0;
            listener.residentMemoryBytes = 0;
            continue;
        }
        listener.cpuPercent = present.cpuPercent;
        listener.residentMemoryBytes = present.residentMemoryBytes;
        listener.state = present.state;
        listener.nice = present.nice;
    }
    return listeners;
}
