#pragma once

#include "model/MassActionStatus.h"
#include "model/ProcessListener.h"
#include "platform/Host.h"
#include "platform/Processes.h"

ProcessIdentity identityOf(const ProcessListener &process);

/// Sends SIGTERM when the pid still is that process. It does not wait, and nothing stronger ever follows.
MassActionStatus quitProcess(const Host &host, const ProcessIdentity &process);

/// True only when it is certain that each has ended. A scan cannot tell: it no longer lists a server that closed its
/// port and lives on.
bool processesAreGone(const Host &host, const QList<ProcessIdentity> &processes);
