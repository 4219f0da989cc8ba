#include "base/Paths.h"
#include "kit/Child.h"
#include "kit/LastMomentTrash.h"
#include "kit/TestFiles.h"
#include "kit/TrashCan.h"
#include "kit/Workspace.h"
#include "kit/store/StoreFixture.h"
#include "kit/ui/PageHost.h"
#include "ui/common/KeyedList.h"
#include "ui/common/StatusDot.h"
#include "ui/worktrees/WorktreesScreen.h"

#include <QDir>

#include <gmock/gmock.h>

namespace {

using namespace testing;

constexpr auto fortyDays = 40 * 24h;

/// The page over real repositories, with real scans and the real executor.
class RealWorktrees : public StoreFixture
{
protected:
    ~RealWorktrees() override { trashChecks.open(); }

    void start()
    {
        openPage();
        scan();
        // The verdicts of the move's checks come after the scan, and the page shows them on its next round of events.
        settleEvents();
    }

    /// The page before the first scan, whose checks of the move pass `trashChecks` before they look.
    void openPage()
    {
        useRealScans();
        options.operations.trashCheckOperation = [gate = trashChecks,
                                                  real = options.operations.completed(host).trashCheckOperation](
                                                     const QList<WorkspaceRow> &rows, const QStringList &paths) {
            gate.pass();
            return real(rows, paths);
        };
        if (state().settings().projectRoots != workspace.settings().projectRoots)
            state().settings.set(workspace.settings());
        window.emplace(state());
    }

    void restart()
    {
        window.reset();
        quit();
        start();
    }

    QWidget *line(const QString &id)
    {
        settleEvents();
        return window->findChild<KeyedList *>()->widgetFor(id);
    }

    /// What the line's context menu offers beyond opening and copying.
    QStringList offers(const Checkout &checkout)
    {
        QWidget *const row = line(checkout.path);
        const qsizetype ownCount = visibleTexts(row).size();
        rightClick(row);
        const QStringList items = visibleTexts(row).mid(ownCount);
        press(Qt::Key_Escape);
        return items.mid(items.indexOf(u"Copy Branch Name"_s) + 1);
    }

    void choose(const Checkout &checkout, const QString &item)
    {
        click(line(checkout.path), u"Actions"_s);
        click(&*window, item);
    }

    /// All, running, safe, undecided, inactive and broken.
    QList<qsizetype> counts()
    {
        return mapped(worktreesModel(state(), {}).filterItems, &WorktreesModel::FilterItem::count);
    }

    const Gate trashChecks;
    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const Checkout merged = shop.mergedWorktree(u"merged"_s);
    std::optional<PageHost<WorktreesScreen>> window;
};

TEST_F(RealWorktrees, EachStateHasItsCountDotTextAndMenu)
{
    const Checkout dirty = shop.mergedWorktree(u"dirty"_s);
    dirty.write(u"notes.txt"_s);
    const Checkout unpushed = shop.worktree(u"unpushed"_s);
    unpushed.commit(u"draft.txt"_s);
    const Checkout broken = shop.pushedWorktree(u"broken"_s);
    ASSERT_TRUE(QDir(broken.path).removeRecursively());
    const Repository attic = workspace.repository(u"attic"_s, fortyDays);
    const Checkout idle = attic.pushedWorktree(u"idle"_s);
    start();

    EXPECT_THAT(counts(), ElementsAre(7, 0, 1, 2, 2, 1));
    EXPECT_THAT(visibleTexts(&*window),
                IsSupersetOf({u"7 worktrees"_s, u"In 2 projects · 1 ready to clean"_s, u"abandoned · 40d"_s}));

    const QString ignore = u"Don't suggest cleaning this"_s;
    const QStringList tidy{u"Ask Claude Code to tidy this up"_s, u"Ask Codex to tidy this up"_s, ignore};
    const QList<std::tuple<Checkout, QString, DotStyle, QStringList>> expected{
        {shop, u"primary checkout"_s, {DS::white(0.25)}, {}},
        {merged, u"merged · clean"_s, {DS::rBlue}, {u"Remove worktree…"_s, ignore}},
        {dirty, u"merged · 1 uncommitted"_s, {DS::rAmber}, QStringList{u"Move worktree to Trash…"_s} + tidy},
        {unpushed, u"1 unpushed"_s, {DS::rAmber}, tidy},
        {broken, u"folder gone · git still lists it"_s, {DS::clear, DS::rAmber}, {u"Fix broken record…"_s, ignore}},
        {idle, u"stale · no commits 40d"_s, {DS::clear, DS::white(0.35)}, {}},
    };
    for (const auto &[checkout, status, dot, menu] : expected) {
        SCOPED_TRACE(qPrintable(status));
        EXPECT_THAT(visibleTexts(line(checkout.path)), Contains(status));
        EXPECT_EQ(line(checkout.path)->findChild<StatusDot *>()->dotStyle(), dot);
        EXPECT_EQ(offers(checkout), menu);
    }

    choose(unpushed, u"Ask Codex to tidy this up"_s);
    ASSERT_THAT(desktop->terminals, ElementsAre(Field(&RecordingDesktop::Terminal::folder, unpushed.path)));
    EXPECT_TRUE(desktop->terminals.first().command.last().startsWith(u"Review this worktree."));

    click(&*window, u"Broken"_s);
    EXPECT_FALSE(line(merged.path));
    choose(broken, u"Fix broken record…"_s);
    click(&*window, u"Fix Record"_s);
    EXPECT_TRUE(waitUntil([&] { return showsText(&*window, u"Nothing matches"_s); }));
}

TEST_F(RealWorktrees, ATooltipThatSaysCleanCountsNoCacheFolderAsWork)
{
    const Checkout pushed = shop.pushedWorktree(u"pushed"_s);
    pushed.write(u".venv/pyvenv.cfg"_s);
    start();
    state().runDiskScan();
    ASSERT_TRUE(waitUntil([&] { return state().diskInsight() && !state().isDiskInsightScanning(); }));

    EXPECT_THAT(visibleTexts(line(pushed.path)), Contains(u"not merged"_s));
    const QStringList help = toolTipOf(line(pushed.path)).split(u'\n');
    EXPECT_TRUE(help.first().startsWith(u"clean · "_s)) << qPrintable(help.first());
    EXPECT_THAT(help, Contains(u"1 untracked cache folder (.venv/), not counted as work."_s));
    EXPECT_FALSE(help.join(u' ').contains(u"untracked file"_s));
}

TEST_F(RealWorktrees, AMergedCleanWorktreeThatTheMoveWouldKeepSaysWhyBeforeAnyDiskScan)
{
    REQUIRE_OWN_PROCESSES();
    // What a worker reaches lies in a folder that Git ignores, so that Git calls every worktree clean.
    shop.write(u".git/info/exclude"_s, "/ignored/\n");
    const QString elsewhere = Sandbox::home() + u"/elsewhere"_s;
    QDir().mkpath(elsewhere);
    const auto reaching = [&](const QString &name, const QString &step, const Checkout &tree, const QString &path) {
        return Child::reaching(name, step, tree.path + u"/ignored/"_s + path, elsewhere);
    };
    const Checkout mapping = shop.mergedWorktree(u"mapping"_s);
    const Checkout watching = shop.mergedWorktree(u"watching"_s);
    const Checkout listening = shop.mergedWorktree(u"listening"_s);
    const Checkout naming = shop.mergedWorktree(u"naming"_s);
    const QList<std::tuple<Checkout, std::shared_ptr<Child>, QString>> kept{
        {mapping, reaching(u"node"_s, u"map"_s, mapping, u"index/pack.idx"_s), u"node maps a file in it"_s},
        {watching, reaching(u"bundler"_s, u"watch"_s, watching, u"assets"_s), u"bundler watches it"_s},
        {listening, reaching(u"language-server"_s, u"bind-socket"_s, listening, u"run/server.sock"_s),
         u"language-server listens on a socket in it"_s},
        {naming, std::make_shared<Child>(u"indexer"_s, elsewhere, QStringList{u"orphan"_s, u"--root="_s + naming.path}),
         u"indexer names it in its arguments"_s},
    };
    const QString waiting = u"The checks before a move to the Trash have not said yet whether it can go, so it is not "
                            "offered yet."_s;
    trashChecks.close();
    openPage();
    state().refresh();

    // Until the checks of the move answer, the page calls none of them safe.
    ASSERT_TRUE(waitUntil([&] { return trashChecks.arrivals() > 0 && line(merged.path); }));
    for (const Checkout &checkout : {merged, mapping, watching, listening, naming}) {
        SCOPED_TRACE(qPrintable(checkout.path));
        EXPECT_THAT(visibleTexts(line(checkout.path)), Contains(u"merged · clean · checking"_s));
        EXPECT_THAT(toolTipOf(line(checkout.path)).split(u'\n'), Contains(waiting));
    }
    EXPECT_THAT(counts(), ElementsAre(6, 0, 0, 0, 0, 0));
    EXPECT_FALSE(showsText(&*window, u"ready to clean"_s));

    trashChecks.open();
    ASSERT_TRUE(settle());
    for (const auto &[checkout, worker, how] : kept) {
        SCOPED_TRACE(qPrintable(how));
        EXPECT_THAT(visibleTexts(line(checkout.path)), Contains(u"merged · clean · kept"_s));
        EXPECT_THAT(toolTipOf(line(checkout.path)).split(u'\n'),
                    Contains(u"%1 (pid %2), so it was left alone."_s.arg(how).arg(worker->pid())));
        EXPECT_THAT(offers(checkout), Not(Contains(u"Remove worktree…"_s)));
    }
    EXPECT_THAT(visibleTexts(line(merged.path)), Contains(u"merged · clean"_s));
    EXPECT_THAT(offers(merged), Contains(u"Remove worktree…"_s));
    EXPECT_FALSE(toolTipOf(line(merged.path)).contains(u"Trash"_s));
    EXPECT_THAT(counts(), ElementsAre(6, 0, 1, 0, 0, 0));
    EXPECT_TRUE(showsText(&*window, u"In 1 project · 1 ready to clean"_s));
    EXPECT_FALSE(state().diskScan() || state().diskInsight());
}

TEST_F(RealWorktrees, RemoveEndsInTheTrashOnlyOnceConfirmed)
{
    start();
    choose(merged, u"Remove worktree…"_s);
    click(&*window, u"Cancel"_s);
    EXPECT_FALSE(state().isMutationInProgress());
    EXPECT_TRUE(merged.exists());

    choose(merged, u"Remove worktree…"_s);
    click(&*window, u"Remove Worktree"_s);
    EXPECT_TRUE(waitUntil([&] { return !line(merged.path); }));
    EXPECT_THAT(trashedPaths(), ElementsAre(merged.path));
    EXPECT_TRUE(showsText(&*window, u"1 worktree"_s));
}

TEST_F(RealWorktrees, ABrokenRecordThatAMoveLeftForItsFolderInTheTrashSaysWhereItLiesAndIsNeverOfferedAsAFix)
{
    // Git refuses to drop the record of one; another folder takes the place of the other while it moves.
    host.programs.candidates[Tool::git] = {
        script(u"git"_s,
               "case \"$*\" in *'worktree remove'*) echo 'no luck' >&2; exit 3;; esac\n"
               "exec /usr/bin/git \"$@\"")};
    const auto trash = LastMomentTrash::in(host);
    const Checkout taken = shop.mergedWorktree(u"taken"_s);
    start();
    for (const Checkout &checkout : {merged, taken}) {
        trash->afterMove = [&] {
            if (checkout.path == taken.path)
                writeFile(taken.path + u"/draft.txt"_s, "somebody else's");
        };
        choose(checkout, u"Remove worktree…"_s);
        click(&*window, u"Remove Worktree"_s);
        ASSERT_TRUE(settle());
    }
    ASSERT_THAT(trashedPaths(), UnorderedElementsAre(merged.path, taken.path));
    scan();

    const QString trashFiles = QDir(host.places.data).canonicalPath() + u"/Trash/files/"_s;
    const QList<std::tuple<Checkout, QString, QString>> expected{
        {merged, u"folder in the Trash · git still lists it"_s,
         u"Its folder is in the Trash at %1, so the record was kept. Put it back from there to use it again."_s},
        {taken, u"folder in the Trash · another at its path"_s,
         u"Its folder is in the Trash at %1, and another folder has taken its place, so the record was kept. Move "
         "that folder aside and put this one back from the Trash to use it again."_s},
    };
    for (const auto &[checkout, status, help] : expected) {
        SCOPED_TRACE(qPrintable(status));
        EXPECT_THAT(visibleTexts(line(checkout.path)), Contains(status));
        EXPECT_THAT(toolTipOf(line(checkout.path)).split(u'\n'),
                    Contains(help.arg(trashFiles + lastPathComponent(checkout.path))));
        EXPECT_THAT(offers(checkout), IsEmpty());
    }
    // Smart Scan would only be told again why not.
    EXPECT_THAT(mapped(state().cleanupPlan().items, &CleanupPlanItem::id), IsEmpty());
    EXPECT_THAT(counts(), ElementsAre(3, 0, 0, 0, 0, 2));
}

TEST_F(RealWorktrees, AWorktreePutBackByTheReadmesCommandsSaysWhyItCountsAsNewWork)
{
    // As the README gives them, after trash-restore.
    const QString putBack = uR"(folder=$1 branch=$2 main=$3
mv "$folder" "$folder.restored"
git -C "$main" worktree add --no-checkout "$folder" "$branch"
mv "$folder/.git" "$folder.restored/.git"
rmdir "$folder" && mv "$folder.restored" "$folder"
git -C "$folder" reset --quiet)"_s;
    const QString newWork = u"No commit was ever made in it, so it counts as new work, not as merged, until it has "
                            "been idle for 24 hours."_s;
    start();
    choose(merged, u"Remove worktree…"_s);
    click(&*window, u"Remove Worktree"_s);
    ASSERT_TRUE(waitUntil([&] { return !line(merged.path); }));
    ASSERT_TRUE(restoreFromTrash(merged.path));

    const auto restored =
        Shell::run(u"/bin/sh"_s, {u"-c"_s, putBack, u"sh"_s, merged.path, u"merged"_s, shop.path}, 60s);
    ASSERT_TRUE(restored && restored->exitCode == 0)
        << (restored ? QString::fromUtf8(restored->standardError) : restored.error().message).toStdString();
    scan();

    EXPECT_THAT(visibleTexts(line(merged.path)), Contains(u"not merged"_s));
    EXPECT_THAT(toolTipOf(line(merged.path)).split(u'\n'), Contains(newWork));
    // The checks before a move, which the disk report runs, say the same, and it is said once.
    state().runDiskScan();
    ASSERT_TRUE(waitUntil([&] { return state().diskInsight() && !state().isDiskInsightScanning(); }));
    EXPECT_EQ(state().diskInsight()->worktreeAt(merged.path)->keptBecause, newWork);
    EXPECT_EQ(toolTipOf(line(merged.path)).split(u'\n').count(newWork), 1);
}

TEST_F(RealWorktrees, WhatWasIgnoredStaysSoAfterARestart)
{
    const Repository attic = workspace.repository(u"attic"_s, fortyDays);
    const auto openProjectMenu = [&] { click(line(attic.path + u"/.git"_s), u"Project actions"_s); };
    start();
    choose(merged, u"Don't suggest cleaning this"_s);
    openProjectMenu();
    click(&*window, u"Not abandoned"_s);

    restart();
    EXPECT_THAT(counts(), ElementsAre(3, 0, 0, 0, 0, 0));
    EXPECT_FALSE(showsText(&*window, u"ready to clean"_s));

    choose(merged, u"Suggest cleaning again"_s);
    openProjectMenu();
    click(&*window, u"Show as inactive again"_s);
    // A worktree suggested again waits for the checks of the move before it counts as safe.
    ASSERT_TRUE(settle());
    EXPECT_THAT(counts(), ElementsAre(3, 0, 1, 0, 1, 0));
    openProjectMenu();
    click(&*window, u"Archive Project…"_s);
    EXPECT_TRUE(showsText(&*window, u"Archive “attic”?"_s));
}

} // namespace
