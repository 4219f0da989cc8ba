#pragma once

#include "model/PauseRegistry.h"
#include "platform/Host.h"
#include "platform/Processes.h"

/// What the system says about one process right now.
struct InspectedProcess {
    ProcessRecord record;
    /// Normalized, as a scan has it, and empty when it cannot be read.
    QString workingDirectory;

    /// Whether it is the process of this receipt, wherever it works now.
    bool is(const PausedProcessIdentity &receipt) const;
    bool isStopped() const { return record.state.contains(u'T', Qt::CaseInsensitive); }
};

ProcessIdentity identityOf(const PausedProcessIdentity &receipt);

std::optional<InspectedProcess> inspectProcess(const Host &host, int pid);
