#pragma once

#include "model/AppSettings.h"
#include "model/SnapshotScanResult.h"
#include "model/SystemPressure.h"
#include "platform/Host.h"

class RemoteFetcher;

/// How long one run of a program may take.
struct ScanTimeouts {
    std::chrono::milliseconds git = 30s;
    std::chrono::milliseconds docker = 15s;
};

struct UsageRefresh {
    SnapshotScanResult snapshot;
    std::optional<SystemPressure> pressure;
};

/// Reads the machine into one snapshot. Every call blocks, and none fails: what cannot be read becomes a scan issue
/// or a fact without a value.
class SnapshotScanner
{
public:
    enum class ContainerUsage { keep, measure };

    /// Without a fetcher no remote is ever asked, whatever the settings say.
    explicit SnapshotScanner(Host host, std::shared_ptr<RemoteFetcher> fetcher = {}, ScanTimeouts timeouts = {});

    /// Repositories, containers and processes.
    SnapshotScanResult scanResult(const AppSettings &settings) const;

    /// Containers and processes anew, filed under the repositories of `earlier`. Containers are not measured: they keep
    /// the figures they had.
    SnapshotScanResult runtimeRescan(const SnapshotScanResult &earlier) const;

    /// The same processes and containers with the CPU, memory and state that they have now, and the load of the whole
    /// machine from the same reading.
    UsageRefresh refreshUsage(const SnapshotScanResult &earlier, ContainerUsage containers) const;

private:
    Host m_host;
    std::shared_ptr<RemoteFetcher> m_fetcher;
    ScanTimeouts m_timeouts;
};
