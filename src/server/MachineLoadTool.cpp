#include "base/JsonWriting.h"
#include "server/Figures.h"
#include "server/Tools.h"

#include <unistd.h>

namespace MCPServer {

namespace {

QJsonObject describeApp(const SystemPressure::Entry &app)
{
    return {
        {u"name"_s, app.name},
        {u"cpuPercent"_s, rounded(app.cpu)},
        {u"memoryMB"_s, megabytes(app.memory)},
        {u"via"_s, jsonOrNull(app.via)},
    };
}

} // namespace

ToolOutcome machineLoad(const Probe &probe)
{
    const auto load = probe.machineLoad();
    if (!load)
        return unreadableProcesses(u"the machine's load is unknown."_s);
    return QJsonObject{
        {u"totalCPUPercent"_s, rounded(load->totalCPU)},
        {u"agentDrivenCPUPercent"_s, rounded(load->agentDrivenCPU)},
        {u"cores"_s, qint64(::sysconf(_SC_NPROCESSORS_ONLN))},
        {u"topApps"_s, jsonArray(load->top, describeApp)},
    };
}

} // namespace MCPServer
