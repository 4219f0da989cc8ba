#pragma once

#include "platform/Host.h"
#include "runtime/Leftovers.h"
#include "runtime/ProcessForest.h"

namespace LeftoverScanner {

/// The user's development runtimes that have lost their parent, are a quarter of an hour old and belong to nothing.
QList<OrphanProcess> orphans(const Host &host, const ProcessForest &processes, const QDateTime &now);

bool isRuntime(const QString &name);

/// "server.js --port 3000" for "node /home/me/app/server.js --port 3000".
QString summarize(const QString &commandLine);

} // namespace LeftoverScanner
