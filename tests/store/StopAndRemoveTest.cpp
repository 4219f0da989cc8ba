#include "RealCleanupFixture.h"
#include "base/Files.h"
#include "kit/Child.h"
#include "kit/TrashCan.h"

#include <QFile>

#include <filesystem>
#include <fstream>

using testing::IsEmpty;

namespace {

class StopAndRemove : public RealCleanupFixture
{
protected:
    void start() { ASSERT_TRUE(state().stopAndRemoveWorktree(shopID, tree.path, reviewedHead)); }

    void expectRefusal(const QString &sentence)
    {
        const ActionMessage message = takeMessage();
        EXPECT_EQ(message.title, u"Stop + Remove stopped safely"_s);
        EXPECT_THAT(message.detail, Says(sentence));
        EXPECT_TRUE(tree.exists());
        EXPECT_FALSE(state().isMutationInProgress());
        EXPECT_THAT(state().guardedActionPhases(), IsEmpty());
    }

    /// Lets something happen right before the store's full scan with this number, counted from 1.
    void beforeScan(int number, const std::function<void()> &event)
    {
        options.operations.scan = [=, host = host, gate = fullScans](const AppSettings &scanSettings) {
            gate.pass();
            if (gate.arrivals() == number)
                event();
            return SnapshotScanner(host).scanResult(scanSettings);
        };
    }

    const Checkout tree = shop.mergedWorktree(u"checkout"_s);
    const QString reviewedHead = tree.head();
};

TEST_F(StopAndRemove, EndsTheServerAndTrashesTheWorktreeRestorably)
{
    REQUIRE_OWN_PROCESSES();
    options.runtimeSettleAttempts = 100;
    const Checkout sibling = shop.worktree(u"sibling"_s);
    sibling.write(u"draft.txt"_s);
    const Checkout moved{Sandbox::home() + u"/moved-sibling"_s};
    ASSERT_TRUE(QFile::rename(sibling.path, moved.path));
    review();
    EXPECT_FALSE(state().canStopAndRemoveWorktree(shopID, tree.path));
    const Child server(u"node"_s, tree.path, {u"listen"_s});
    scan();
    EXPECT_TRUE(state().canStopAndRemoveWorktree(shopID, tree.path));

    start();
    EXPECT_EQ(takeMessage().title, u"Stopped, and the worktree moved to the Trash"_s);
    EXPECT_FALSE(server.isAlive());
    EXPECT_FALSE(tree.exists());
    EXPECT_EQ(shop.git({u"rev-parse"_s, u"checkout"_s}), reviewedHead);
    ASSERT_TRUE(settle());
    EXPECT_THAT(state().guardedActionPhases(), IsEmpty());
    ASSERT_TRUE(restoreFromTrash(tree.path));
    EXPECT_TRUE(entryExists(tree.path + u"/checkout.txt"_s));
    shop.git({u"worktree"_s, u"repair"_s, moved.path});
    EXPECT_EQ(moved.git({u"status"_s, u"--porcelain"_s}), u"?? draft.txt"_s);
}

TEST_F(StopAndRemove, StopsNothingWhenTheWorktreeIsIgnoredOrGainedACommit)
{
    const Child server(u"node"_s, tree.path, {u"listen"_s});
    review();
    state().ignoreCleanupTarget(tree.path);
    start();
    expectRefusal(u"cleanup suggestion is ignored"_s);

    state().unignoreCleanupTarget(tree.path);
    tree.commit(u"more.txt"_s);
    start();
    expectRefusal(u"no longer clean, merged, pushed, and on the same commit"_s);
    EXPECT_TRUE(server.isAlive());
}

/// A change that Git shows, made behind the reviewer's back.
class StopAndRemoveAfterReview : public StopAndRemove, public testing::WithParamInterface<int>
{
};

TEST_P(StopAndRemoveAfterReview, KeepsAWorktreeThatGainsWorkBeforeTheLastCheck)
{
    const std::function<void(const Checkout &)> changes[]{
        [](const Checkout &changed) { changed.write(u"notes.txt"_s); },
        [](const Checkout &changed) { changed.commit(u"more.txt"_s); },
        [](const Checkout &changed) {
            changed.git({u"config"_s, u"status.showUntrackedFiles"_s, u"no"_s});
            changed.write(u".env"_s);
        },
        [](const Checkout &changed) { std::ofstream(changed.path.toStdString() + "/caf\xe9.txt") << "x"; },
    };
    beforeScan(4, [tree = tree, change = changes[GetParam()]] { change(tree); });
    review();
    start();
    expectRefusal(u"no longer clean"_s);
    // Qt could not take away the name that is no UTF-8.
    std::filesystem::remove_all(tree.path.toStdString());
}

INSTANTIATE_TEST_SUITE_P(Change, StopAndRemoveAfterReview, testing::Range(0, 4));

TEST_F(StopAndRemove, KeepsTheFolderOfAServerThatIgnoresTheRequest)
{
    REQUIRE_OWN_PROCESSES();
    options.runtimeSettleAttempts = 3;
    const Child server(u"node"_s, tree.path, {u"listen"_s, u"ignore-term"_s});
    review();
    start();
    expectRefusal(u"Something still uses the worktree"_s);
    EXPECT_TRUE(server.isAlive());
}

TEST_F(StopAndRemove, KeepsTheFolderOfAServerThatOnlyClosesItsPortForAsLongAsItLives)
{
    REQUIRE_OWN_PROCESSES();
    options.runtimeSettleAttempts = 3;
    const MassAction::RemoveWorktree removal{shopID, tree.path, reviewedHead};
    {
        const Child server(u"node"_s, tree.path, {u"listen"_s, u"close-on-term"_s});
        review();
        start();
        expectRefusal(u"Something still uses the worktree"_s);
        ASSERT_TRUE(waitUntil([&] { return host.processes->listeningPorts().value().isEmpty(); }));

        const std::pair<MassActionKind, const char *> laterSteps[]{
            {MassAction::StopRuntime{shopID, tree.path}, "It is still running"},
            {removal, "was asked to quit and is still running"},
            {MassAction::ArchiveProject{shopID, shop.path}, "was asked to quit and is still running"},
        };
        for (const auto &[kind, refusal] : laterSteps) {
            state().runGuardedAction(kind, u"Step"_s);
            EXPECT_THAT(takeMessage().detail, Says(refusal));
        }
        EXPECT_TRUE(server.isAlive() && tree.exists());
    }
    state().runGuardedAction(removal, u"Remove worktree"_s);
    EXPECT_EQ(takeMessage().title, u"Remove worktree: done"_s);
}

} // namespace
