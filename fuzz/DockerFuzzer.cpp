#include "Fuzzer.h"
#include "disk/insight/DockerDiskUsage.h"
#include "model/Formatters.h"
#include "runtime/InspectedContainer.h"
#include "scan/DockerOutput.h"

#include <cmath>

void fuzz(const QByteArray &input)
{
    for (const ContainerSnapshot &container : parseContainerList(input).value_or(QList<ContainerSnapshot>()))
        publishedPorts(container.ports);
    for (const ContainerStats &stats : parseContainerStats(input).value_or(QHash<QString, ContainerStats>()))
        require(std::isfinite(stats.cpuPercent));
    for (const DockerDiskUsage::Category &category : DockerDiskUsage::parseSystemDF(input))
        formattedFileSize(category.sizeBytes);
    parseContainerMounts(input);
    parseInspectedContainer(input);
}
