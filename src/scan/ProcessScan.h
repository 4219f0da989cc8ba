#pragma once

#include "model/SnapshotScanResult.h"
#include "platform/Host.h"

/// What the current user runs, not yet filed under any project.
struct ProcessScan {
    /// By pid, then by port. So a chat's own entry comes before its ports, and a chat never counts as a runtime.
    QList<ProcessListener> listeners;
    QList<ScanIssue> issues;
};

/// Listeners, agent chats, and the busy processes that agents started. A host that has measured nothing in the last
/// seconds takes a quarter of a second over it, so run it beside other work. For fresh figures see scan/UsageSample.h.
ProcessScan scanProcesses(const Host &host);
