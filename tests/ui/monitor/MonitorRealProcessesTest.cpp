#include "kit/Child.h"
#include "kit/TestFiles.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/common/Overlay.h"
#include "ui/monitor/MonitorScreen.h"

#include <QAbstractButton>
#include <QDir>
#include <QScopeGuard>

namespace {

class MonitorWithRealProcesses : public StoreFixture
{
protected:
    MonitorWithRealProcesses()
    {
        useRealScans();
        options.operations.cleanupOperation = [real = StoreOperations().completed(host).cleanupOperation,
                                               gate = stops](const auto &...arguments) {
            gate.pass();
            return real(arguments...);
        };
    }

    void openPage()
    {
        state().settings.set(workspace.settings());
        scan();
        window.emplace(state(), QSize(1060, 1000));
    }

    /// Waits until the button can be used and lies fully in view, and clicks it.
    void choose(const QString &title)
    {
        ASSERT_TRUE(waitUntil([&] {
            const QAbstractButton *button = findButton(&*window, title);
            return button && button->isEnabled() && button->visibleRegion() == button->rect();
        })) << title;
        click(&*window, title);
    }

    bool comesToShow(const QString &text)
    {
        return waitUntil([&] { return showsText(&*window, text); });
    }

    const Workspace workspace;
    const Gate stops;
    std::optional<PageHost<MonitorScreen>> window;
};

} // namespace

TEST_F(MonitorWithRealProcesses, AServerIsOpenedPausedResumedAndStoppedOnlyWhenAsked)
{
    REQUIRE_OWN_PROCESSES();
    const Repository shop = workspace.repository(u"shop"_s);
    const Child server(u"vite"_s, shop.pushedWorktree(u"cart"_s).path, {u"http"_s});
    const Child stray(u"node"_s, Sandbox::root(), {u"listen"_s});
    openPage();

    choose(u":%1 vite"_s.arg(server.port()));
    EXPECT_TRUE(desktop->opened.isEmpty());
    click(&*window, u"Open"_s);
    EXPECT_EQ(desktop->opened, QList{state().webURL(server.port())});

    choose(u"cart"_s);
    choose(u"Pause"_s);
    EXPECT_TRUE(waitUntil([&] { return server.isStopped(); }));
    choose(u"Resume"_s);
    EXPECT_TRUE(waitUntil([&] { return !server.isStopped(); }));

    choose(u"Stop"_s);
    choose(u"Cancel"_s);
    ASSERT_TRUE(waitUntil([&] { return !window->findChild<Overlay *>(); }));
    EXPECT_FALSE(state().isMutationInProgress());
    EXPECT_TRUE(server.isAlive());

    stops.close();
    const auto release = qScopeGuard([&] { stops.open(); });
    state().actionMessage.set(std::nullopt);
    choose(u"Stop"_s);
    choose(u"Stop what's running"_s);
    EXPECT_TRUE(comesToShow(u"Stopping…"_s));
    EXPECT_FALSE(findButton(&*window, u"Pause"_s));
    EXPECT_FALSE(findButton(&*window, u"Quit…"_s)->isEnabled());

    stops.open();
    ASSERT_TRUE(waitUntil([&] { return state().actionMessage().has_value(); }));
    EXPECT_EQ(state().actionMessage()->kind, ActionMessage::Kind::success) << state().actionMessage()->detail;
    EXPECT_TRUE(showsText(&*window, state().actionMessage()->title));
    EXPECT_TRUE(comesToShow(u"All quiet"_s));
    EXPECT_FALSE(server.isAlive());
    EXPECT_TRUE(stray.isAlive());
}

TEST_F(MonitorWithRealProcesses, QuitAllEndsTheStraysAndSparesADesktopService)
{
    REQUIRE_OWN_PROCESSES();
    // The service is installed in a folder of its own, with an entry in the desktop's menu.
    const QString program = Sandbox::home() + u"/.local/opt/sync/syncd"_s;
    ASSERT_TRUE(QDir().mkpath(QFileInfo(program).path()) && QFile::copy(Child::program(u"syncd"_s), program));
    writeFile(qEnvironmentVariable("XDG_DATA_HOME") + u"/applications/sync.desktop"_s,
              "[Desktop Entry]\nName=File Sync\nExec=" + program.toUtf8() + '\n');
    const Child launcher(u"launcher"_s, Sandbox::home(), {u"spawn"_s, program, u"listen"_s});
    const Child first(u"node"_s, Sandbox::root(), {u"listen"_s});
    const Child second(u"python3"_s, Sandbox::root(), {u"listen"_s});
    openPage();

    choose(u"Quit all 2…"_s);
    choose(u"Quit All"_s);
    EXPECT_EQ(takeMessage().title, "Processes quit");
    EXPECT_FALSE(first.isAlive() || second.isAlive());
    EXPECT_TRUE(launcher.spawned().isAlive());
    EXPECT_FALSE(showsText(&*window, u"no project claims"_s));

    EXPECT_FALSE(showsText(&*window, u"File Sync"_s));
    choose(visibleTexts(&*window).filter(u"listeners hidden"_s).value(0));
    EXPECT_TRUE(comesToShow(u"File Sync · syncd · pid %1"_s.arg(launcher.spawned().pid)));
}
