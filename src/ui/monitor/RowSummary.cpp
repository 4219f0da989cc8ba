#include "ui/monitor/RowSummary.h"

#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "store/AppState.h"

namespace {

QList<int> taggedPorts(const QList<int> &ports, const AppState &state)
{
    return filtered(ports, [&](int port) { return state.webPorts().contains(port); }).mid(0, mostPortTags);
}

/// The service of the container that publishes the port, unless a process of the row listens on it.
QString serviceOn(int port, const RuntimeScopeSnapshot &runtime)
{
    if (findBy(runtime.listeners, &ProcessListener::port, port))
        return {};
    for (const ContainerSnapshot &container : runtime.containers) {
        if (publishedPorts(container.ports).contains(port))
            return container.composeService.isEmpty() ? container.name : container.composeService;
    }
    return {};
}

QString fullLabel(int port, const RuntimeScopeSnapshot &runtime)
{
    const ProcessListener *const process = findBy(runtime.listeners, &ProcessListener::port, port);
    return joinedNonEmpty({u":%1"_s.arg(port), process ? process->command : serviceOn(port, runtime)}, u" ");
}

/// "in" and the folder of the row's busiest process, when that works outside the row's own.
std::optional<QString> outsideWork(const WorkspaceRow &row, const QList<ProcessListener> &processes)
{
    const auto busiest = std::ranges::find(processes, false, &ProcessListener::isAgentChat);
    if (busiest == processes.end())
        return std::nullopt;
    const QString &folder = busiest->ownWorkingDirectory;
    if (folder.isEmpty() || isAtOrUnder(folder, row.path()))
        return std::nullopt;
    return u"in "_s + lastPathComponent(folder);
}

} // namespace

QList<PortEntry> rowPortTags(const WorkspaceRow &row, const AppState &state)
{
    return mapped(taggedPorts(row.ports(), state), [&](int port) {
        const QString service = serviceOn(port, row.runtime);
        return PortEntry{service.isEmpty() ? fullLabel(port, row.runtime) : service, port};
    });
}

QList<PortEntry> rowHiddenPorts(const WorkspaceRow &row, const AppState &state)
{
    const QList<int> ports = row.ports();
    const QList<int> tagged = taggedPorts(ports, state);
    return mapped(filtered(ports, [&](int port) { return !tagged.contains(port); }),
                  [&](int port) { return PortEntry{fullLabel(port, row.runtime), port}; });
}

QString rowMeta(const WorkspaceRow &row)
{
    if (row.runtime.isPausedOnly())
        return u"paused"_s;
    if (row.isFinishedButRunning())
        return u"done · still running"_s;

    const std::optional<qint64> idle = row.gitIdleMinutes();
    const QList<ProcessListener> processes = row.runtime.processes();
    for (const ProcessListener &process : processes) {
        if (process.agentChat.isEmpty())
            continue;
        const QString activity = idle ? formattedInterval(*idle) : u"active"_s;
        return dotted({process.agentChat.toLower(), outsideWork(row, processes).value_or(activity)});
    }
    if (!idle)
        return {};
    return *idle < 1 ? u"active now"_s : u"idle "_s + formattedInterval(*idle);
}
