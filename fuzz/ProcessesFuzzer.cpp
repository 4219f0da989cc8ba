#include "Fuzzer.h"
#include "platform/linux/ProcText.h"
#include "platform/macos/ProcessText.h"

#include <cmath>

void fuzz(const QByteArray &input)
{
    for (const ProcessUsage &usage : parseProcessUsage(input))
        require(std::isfinite(usage.cpuPercent));
    for (const ProcessLoad &load : parseProcessLoad(input))
        require(std::isfinite(load.cpuPercent));
    parseTable(input);
    parseProcessArguments(input);
    parseProcessStart(input);
    parseFirstPaths(input);
    parseListeningPorts(input);

    parseProcStat(input);
    parseListeningSockets(input);
    parseCommandLine(input);
    parseControlGroup(input);
    parseMountTable(input);
}
