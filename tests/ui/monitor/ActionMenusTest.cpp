#include "platform/Words.h"
#include "ui/common/Layout.h"
#include "ui/monitor/RowFixture.h"
#include "ui/monitor/RuntimeActionsButton.h"

#include <QDir>

using testing::ElementsAre;

namespace {

class ActionMenus : public RowFixture
{
protected:
    /// With "-" for a separator.
    QString titlesFor(const WorkspaceRow &shown)
    {
        const auto title = [](const MenuItem &item) {
            return item.separatorBefore ? u"-|"_s + item.title : item.title;
        };
        return mapped(runtimeActionMenuItems(state(), shown, requests), title).join(u'|');
    }

    void showButton()
    {
        button = new RuntimeActionsButton(state(), requests);
        hStack(0, {button}).into(&window);
        setContextMenu(&window, button->menuSource());
        button->setRow(row());
        showWindow(window);
    }

    QList<RuntimeQuickAction> requested;
    RuntimeMenuRequests requests{.quickAction = [this](const RuntimeQuickAction &action) { requested << action; }};
    QWidget window;
    RuntimeActionsButton *button = nullptr;
};

} // namespace

TEST_F(ActionMenus, OfferWhatTheRowAllows)
{
    desktop->installed = {u"dev.zed.Zed"_s};
    requests.combinedStop = [](const WorkspaceRow &) {};
    worktree().mergedInto = u"origin/main"_s;
    addServer(10, 3000).nice = 5;
    addContainer(u"db"_s, u"postgres"_s);
    publish(state().webPorts, {{3000, u"http"_s}});
    EXPECT_EQ(titlesFor(row()),
              platformWords(u"Open in Claude Code|Open in Codex|Open in Zed|Open in Terminal|-|Reveal in Finder|"
                            "Open node in Browser|Copy Path|Copy Branch Name|-|Pause|Lower priority|Normal priority…|"
                            "Stop + Remove…|-|Stop what's running…|Stop db…|Quit node (pid 10)…"_s));

    worktree().pathExists = false;
    project.containers[0].state = u"exited"_s;
    project.listeners = {MadeUp::agentChat(12, worktree().path)};
    addServer(10, 3000).state = u"T"_s;
    EXPECT_EQ(titlesFor(row()), QString());
    publish(state().pauseRegistry, {.processes = {{.owners = {row().scope().ownerKey()}}}});
    EXPECT_EQ(titlesFor(row()), u"Resume"_s);

    project.listeners = {MadeUp::server(20, 4000, u"/elsewhere"_s)};
    EXPECT_TRUE(titlesFor(rows().last()).endsWith(u"Copy Path|-|Pause project|Lower priority|Quit node (pid 20)…"));
}

TEST_F(ActionMenus, OfferNoStopOfAStackThatTheClientCannotTakeDown)
{
    requests.combinedStop = [](const WorkspaceRow &) {};
    addServer(10, 3000);
    addContainer(u"web"_s, u"db"_s);
    lacksCompose = true;
    ASSERT_TRUE(QDir().mkpath(worktree().path));
    EXPECT_TRUE(titlesFor(row()).endsWith(u"Lower priority|-|Stop what's running…|Quit node (pid 10)…"));

    // Without its folder, the containers are stopped one by one, which needs no Compose.
    ASSERT_TRUE(QDir(worktree().path).removeRecursively());
    EXPECT_TRUE(titlesFor(row()).endsWith(u"Stop what's running…|Stop web…|Quit node (pid 10)…"));

    ASSERT_TRUE(QDir().mkpath(worktree().path));
    project.listeners.clear();
    EXPECT_FALSE(titlesFor(row()).contains(u"Stop"));
}

TEST_F(ActionMenus, ShortcutsWorkInThePopoverAndInTheContextMenu)
{
    desktop->installed = {u"dev.zed.Zed"_s};
    showButton();
    const QString path = worktree().path;

    click(button);
    press(Qt::CTRL | Qt::Key_2);
    rightClick(&window);
    press(Qt::CTRL | Qt::Key_3);
    click(button);
    press(Qt::CTRL | Qt::SHIFT | Qt::Key_R);
    rightClick(&window);
    click(&window, u"Copy Branch Name"_s);

    EXPECT_THAT(desktop->terminals, ElementsAre(RecordingDesktop::Terminal{path, {u"codex"_s}}));
    EXPECT_THAT(desktop->launches, ElementsAre(RecordingDesktop::Launch{u"dev.zed.Zed"_s, path}));
    EXPECT_THAT(desktop->revealed, ElementsAre(path));
    EXPECT_EQ(desktop->clipboard, u"feature"_s);
}

TEST_F(ActionMenus, AnOpenPopoverKeepsItsTargetAndFollowsTheGuard)
{
    const ProcessListener first = addServer(10, 3000);
    const QString quit = u"Quit node (pid 10)…"_s;
    showButton();
    click(button);

    addServer(11, 3001, 90);
    {
        const auto guard = state().holdMutation(u"Something else"_s);
        button->setRow(row());
        EXPECT_FALSE(findWidget(&window, quit)->isEnabled());
        EXPECT_TRUE(findWidget(&window, u"Copy Path"_s)->isEnabled());
    }
    button->setRow(row());
    click(&window, quit);

    EXPECT_THAT(requested, ElementsAre(RuntimeQuickAction::quitProcess(first, u"shop › feature"_s)));
    EXPECT_FALSE(state().isMutationInProgress());
}
