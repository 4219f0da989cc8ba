#pragma once

#include "model/ActionMessage.h"
#include "model/AppSettings.h"
#include "model/PauseRegistry.h"
#include "model/RuntimeScope.h"
#include "model/SnapshotScanResult.h"
#include "platform/Host.h"

struct RuntimeActionOutcome {
    PauseRegistry registry;
    /// How things stood when the action ended.
    SnapshotScanResult scanResult;
    ActionMessage message;
};

/// Pauses and resumes containers and processes, each only after identifying it again. Both calls block.
namespace RuntimeActionController {

/// All or nothing: when one target fails, what this call paused runs again. All that stays paused has a receipt.
RuntimeActionOutcome pause(const Host &host, const RuntimeScope &scope, const AppSettings &settings,
                           PauseRegistry registry);

/// Gives up the scope's hold on its receipts, and resumes what no other scope holds. A receipt whose target cannot be
/// checked is kept.
RuntimeActionOutcome resume(const Host &host, const RuntimeScope &scope, const AppSettings &settings,
                            PauseRegistry registry);

} // namespace RuntimeActionController
