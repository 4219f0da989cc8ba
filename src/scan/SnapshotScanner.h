#pragma once

#include "model/AppSettings.h"
#include "model/SnapshotScanResult.h"
#include "platform/Host.h"

/// Reads the machine into one snapshot. Every call blocks, and none fails: what cannot be read becomes a scan issue
/// or a fact without a value.
class SnapshotScanner
{
public:
    enum class ContainerUsage { keep, measure };

    explicit SnapshotScanner(Host host) : m_host(std::move(host)) {}

    /// Repositories, containers and processes.
    SnapshotScanResult scanResult(const AppSettings &settings) const;

    /// Containers and processes anew, filed under the repositories of `earlier`.
    SnapshotScanResult runtimeRescan(const SnapshotScanResult &earlier) const;

    /// The same processes and containers with the CPU, memory and state that they have now.
    SnapshotScanResult refreshUsage(const SnapshotScanResult &earlier, ContainerUsage containers) const;

private:
    Host m_host;
};
