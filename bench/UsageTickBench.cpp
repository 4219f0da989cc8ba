#include "Measure.h"
#include "kit/Child.h"
#include "kit/Sandbox.h"
#include "platform/Processes.h"
#include "scan/SnapshotScanner.h"

#include <list>

TEST(UsageTick, CostsLessThanOnePs)
{
    constexpr int processCount = 1000;
    constexpr int chainLength = 10;

    // Chats, each with a chain of processes below it and a server at its end.
    QStringList steps;
    for (int depth = 1; depth < chainLength; ++depth)
        steps << u"spawn"_s << Child::program(u"node"_s);
    steps << u"listen"_s;
    std::list<Child> chats;
    while (chats.size() < processCount / chainLength)
        chats.emplace_back(u"claude"_s, Sandbox::home(), steps);

    // What the store's ticker does on the two ticks of three that leave Docker alone.
    const Host host = linuxHost();
    const SnapshotScanner scanner(host);
    SnapshotScanResult snapshot = scanner.runtimeRescan({});
    ASSERT_GE(snapshot.unownedListeners.size(), qsizetype(2 * chats.size()));
    ASSERT_GE(host.processes->processTable().value().size(), processCount);

    const auto tick = [&] {
        UsageRefresh usage = scanner.refreshUsage(snapshot, SnapshotScanner::ContainerUsage::keep);
        ASSERT_TRUE(usage.pressure);
        ASSERT_TRUE(usage.snapshot.issues.isEmpty());
        snapshot = std::move(usage.snapshot);
    };
    const auto ps = [] {
        const QStringList arguments{u"-axo"_s, u"pid=,uid=,lstart=,state=,pcpu=,rss=,nice="_s};
        ASSERT_TRUE(Shell::outputOf(Shell::run(u"/bin/ps"_s, arguments, 60s)));
    };
    const QList<double> medians = medianMilliseconds({tick, ps}, 15);
    reportRatio("A usage tick with 1,000 processes, against one ps", medians[0], medians[1], 0.7);
}
