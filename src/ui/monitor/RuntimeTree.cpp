#include "ui/monitor/RuntimeTree.h"

#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "model/WorkspaceRow.h"

namespace {

struct Branch {
    RuntimeTreeLine line;
    QList<RuntimeTreeLine> children;
};

RuntimeTreeLine containerLine(const ContainerSnapshot &container)
{
    // Docker names a port once for IPv4 and once for IPv6.
    const QStringList ports =
        mapped(withoutRepeats(publishedPorts(container.ports)), [](int port) { return u":%1"_s.arg(port); });
    const QString unusualState = container.state == u"running" ? QString() : container.state;
    return {.name = container.composeService.isEmpty() ? container.name : container.composeService,
            .detail = dotted({ports.join(u' '), container.isPausedObserved ? u"paused"_s : unusualState}),
            .stat = formattedMemory(container.residentMemoryBytes)};
}

Branch stackBranch(const ComposeStackSnapshot &stack)
{
    QList<ContainerSnapshot> containers = stack.containers;
    std::ranges::stable_sort(containers, std::greater(), &ContainerSnapshot::residentMemoryBytes);
    return {.line = {.name = u"docker"_s,
                     .detail = dotted({stack.displayName(), counted(containers.size(), u"container"_s),
                                       stack.isRunning() ? QString() : u"stopped"_s}),
                     .stat = formattedMemory(summed(containers, &ContainerSnapshot::residentMemoryBytes))},
            .children = mapped(containers, containerLine)};
}

Branch loneContainerBranch(const ContainerSnapshot &container)
{
    const RuntimeTreeLine line = containerLine(container);
    return {.line = {.name = u"docker"_s, .detail = dotted({line.name, line.detail}), .stat = line.stat}};
}

Branch processBranch(const ProcessListener &process, const QString &rowFolder)
{
    QStringList facts{u"pid %1"_s.arg(process.pid)};
    if (!process.agentChat.isEmpty())
        facts << u"launched by %1 chat"_s.arg(process.agentChat);
    else if (!process.parentApp.isEmpty())
        facts << u"via "_s + process.parentApp;
    if (const QString &folder = process.ownWorkingDirectory; !folder.isEmpty() && !isAtOrUnder(folder, rowFolder))
        facts << u"in "_s + abbreviatedPath(folder);
    if (process.port > 0)
        facts << process.portDisplay();
    if (process.isStopped())
        facts << u"paused"_s;
    if (process.nice > 0)
        facts << u"nice %1"_s.arg(process.nice);
    return {.line = {.name = process.command,
                     .detail = dotted(facts),
                     .stat = dotted({formattedCPU(process.cpuPercent), formattedMemory(process.residentMemoryBytes)})}};
}

RuntimeTreeLine withGlyph(RuntimeTreeLine line, const QString &prefix, qsizetype siblingsAfter)
{
    line.glyph = prefix + (siblingsAfter == 0 ? u'└' : u'├');
    return line;
}

} // namespace

QList<RuntimeTreeLine> runtimeTree(const WorkspaceRow &row)
{
    QList<Branch> branches = mapped(row.runtime.composeStacks(), stackBranch);
    for (const ContainerSnapshot &container : row.runtime.containers) {
        if (container.composeProject.isEmpty())
            branches << loneContainerBranch(container);
    }
    for (const ProcessListener &process : row.runtime.processes())
        branches << processBranch(process, row.path());

    QList<RuntimeTreeLine> lines;
    for (qsizetype branchesLeft = branches.size(); const Branch &branch : std::as_const(branches)) {
        lines << withGlyph(branch.line, {}, --branchesLeft);
        for (qsizetype childrenLeft = branch.children.size(); const RuntimeTreeLine &child : branch.children)
            lines << withGlyph(child, branchesLeft == 0 ? u"  "_s : u"│ "_s, --childrenLeft);
    }
    return lines;
}
