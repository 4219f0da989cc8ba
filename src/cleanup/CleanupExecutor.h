#pragma once

#include "cleanup/MassAction.h"
#include "model/SnapshotScanResult.h"
#include "platform/Host.h"

/// Carries out one step, after finding its target again in a snapshot that was just scanned. A target that is no
/// longer what the user reviewed is left alone, and every refusal comes before the first side effect. Whether the
/// scan as a whole can be trusted is the caller's to check. It blocks.
MassActionStatus execute(const Host &host, const MassActionItem &item, const SnapshotScanResult &snapshot,
                         const QStringList &protectedPaths);
