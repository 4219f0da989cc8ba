#pragma once

#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"

/// A store whose real scans and real executor work on one real repository.
class RealCleanupFixture : public StoreFixture
{
protected:
    RealCleanupFixture()
    {
        useRealScans();
        // Enough for a real process to end on a loaded machine.
        options.runtimeSettleDelay = 100ms;
    }

    /// Starts the store and scans, as the user does before confirming anything.
    void review()
    {
        state().settings.set(settings);
        scan();
    }

    const Workspace workspace;
    AppSettings settings = workspace.settings();
    const Repository shop = workspace.repository(u"shop"_s);
    const QString shopID = shop.path + u"/.git"_s;
};
