#include "model/WebService.h"

#include "model/Formatters.h"
#include "model/WorkspaceRow.h"

namespace {

constexpr QStringView infrastructureFragments[] = {
    u"mail",    u"redis", u"sql",     u"postgres", u"soketi",  u"minio",      u"adminer", u"phpmyadmin",
    u"traefik", u"meili", u"memcach", u"selenium", u"grafana", u"prometheus", u"kibana",  u"rabbit",
};

struct Candidate {
    WebService web;
    quint64 memory = 0;
};

bool isInfrastructure(const QString &name)
{
    return std::ranges::any_of(infrastructureFragments,
                               [&](QStringView fragment) { return name.contains(fragment, Qt::CaseInsensitive); });
}

} // namespace

std::optional<WebService> primaryWebService(const WorkspaceRow &row, const std::function<bool(int)> &isWeb)
{
    QList<Candidate> candidates;
    for (const ContainerSnapshot &container : row.runtime.containers) {
        const QList<int> ports = publishedPorts(container.ports);
        const QString &name = container.composeService.isEmpty() ? container.name : container.composeService;
        if (!ports.isEmpty() && isWeb(ports.first()))
            candidates << Candidate{{name, ports.first()}, container.residentMemoryBytes};
    }
    for (const ProcessListener &process : row.runtime.processes()) {
        if (process.port > 0 && isWeb(process.port))
            candidates << Candidate{{process.command, process.port}, process.residentMemoryBytes};
    }
    if (candidates.isEmpty())
        return std::nullopt;
    const auto rank = [](const Candidate &one) { return std::pair(!isInfrastructure(one.web.service), one.memory); };
    return std::ranges::max_element(candidates, {}, rank)->web;
}
