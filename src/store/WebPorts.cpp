#include "base/Parallel.h"
#include "model/Formatters.h"
#include "store/AppState.h"

namespace {

constexpr int simultaneousProbes = 8;
constexpr auto firstRetryDelay = 20s;
constexpr auto longestRetryDelay = 600s;

/// For each listening port, the id of the process or container behind it.
QHash<int, QString> portOwners(const SnapshotScanResult &snapshot)
{
    QHash<int, QString> owners;
    for (const ProcessListener &listener : snapshot.allListeners()) {
        if (listener.port > 0)
            owners.insert(listener.port, listener.id());
    }
    for (const ContainerSnapshot &container : summed(snapshot.projects, &ProjectSnapshot::containers)) {
        if (!container.isActiveOrPaused())
            continue;
        for (const int port : publishedPorts(container.ports))
            owners.insert(port, container.id);
    }
    return owners;
}

} // namespace

QUrl AppState::webURL(int port) const
{
    return {u"%1://localhost:%2"_s.arg(webPorts().value(port, u"http"_s), QString::number(port))};
}

void AppState::followListeningPorts()
{
    QHash<int, PortProbe> probes;
    QHash<int, QString> schemes;
    const auto owners = portOwners(snapshot());
    for (const auto &[port, owner] : owners.asKeyValueRange()) {
        const PortProbe earlier = m_portProbes.value(port);
        probes.insert(port, earlier.owner == owner ? earlier : PortProbe{.owner = owner});
        if (webPorts().contains(port))
            schemes.insert(port, webPorts().value(port));
    }
    m_portProbes = probes;
    webPorts.set(schemes);
    probeDuePorts();
}

void AppState::clearProbeBackOff()
{
    for (PortProbe &probe : m_portProbes)
        probe = {.owner = probe.owner, .hasAnswered = probe.hasAnswered};
}

QCoro::Task<> AppState::probeDuePorts()
{
    const QList<int> ports = filtered(m_portProbes.keys(), [this](int port) {
        const PortProbe probe = m_portProbes.value(port);
        return !probe.hasAnswered && (!probe.retryAt || *probe.retryAt <= now());
    });
    if (m_isProbingPorts || ports.isEmpty())
        co_return;

    m_isProbingPorts = true;
    const auto asked = m_portProbes;
    const auto schemes = co_await background(
        [ports, probe = m_operations.webSchemeOperation] { return Parallel::map(ports, simultaneousProbes, probe); });
    m_isProbingPorts = false;

    for (qsizetype index = 0; index < ports.size(); ++index) {
        if (m_portProbes.value(ports[index]).owner == asked.value(ports[index]).owner)
            recordProbe(ports[index], schemes[index]);
    }
    // Ports may have opened meanwhile.
    probeDuePorts();
}

void AppState::recordProbe(int port, const std::optional<QString> &scheme)
{
    PortProbe &probe = m_portProbes[port];
    probe.hasAnswered = scheme.has_value();
    if (scheme) {
        webPorts.edit([&](auto &schemes) { schemes.insert(port, *scheme); });
        return;
    }
    probe.retryDelay = std::clamp(probe.retryDelay * 2, firstRetryDelay, longestRetryDelay);
    probe.retryAt = now().addDuration(probe.retryDelay);
    webPorts.edit([&](auto &schemes) { schemes.remove(port); });
}
