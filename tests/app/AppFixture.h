#pragma once

#include "app/DashboardView.h"
#include "app/SidebarView.h"
#include "app/TessaruneApp.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/Widgets.h"

#include <QTest>

/// The application's windows on a test's store.
class AppFixture : public StoreFixture
{
protected:
    AppFixture() { options.usageInterval = options.longestRefreshTick = 1h; }

    /// Launches the application, and returns once its main window is the active one.
    void launch()
    {
        app.emplace(state(), [this] { hasQuit = true; });
        app->launch();
        awaitMainWindow();
    }

    void awaitMainWindow() const
    {
        EXPECT_TRUE(QTest::qWaitForWindowActive(window(), 60'000));
        settleEvents();
    }

    DashboardView *window() const { return app->mainWindow(); }
    SidebarView *sidebar() const { return window()->findChild<SidebarView *>(); }

    bool hasQuit = false;
    std::optional<TessaruneApp> app;
};
