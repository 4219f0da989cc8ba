#include "store/TaskScope.h"

#include "kit/Gate.h"
#include "kit/Sandbox.h"
#include "kit/Wait.h"

#include <QScopeGuard>

#include <atomic>
#include <thread>

namespace {

struct Scope : TaskScope {
    using TaskScope::background;
    using TaskScope::sleep;
    using TaskScope::uninterrupted;
    using TaskScope::until;

    ~Scope() override { endTasks(); }
};

QCoro::Task<> note(QCoro::Task<> awaited, QStringList *events)
{
    const auto leave = qScopeGuard([&] { *events << u"left"_s; });
    co_await awaited;
    *events << u"went on"_s;
}

QCoro::Task<> waitInVain(Scope *scope)
{
    co_await scope->until([] { return false; });
}

} // namespace

TEST(TaskScopes, UnwindTheirCoroutinesAndAbandonAHungWorker)
{
    const Gate hung;
    hung.close();
    QStringList events;
    auto scope = std::make_unique<Scope>();
    note(scope->background(&Gate::pass, hung), &events);
    note(scope->sleep(1h), &events);
    note(waitInVain(scope.get()), &events);

    scope.reset();
    EXPECT_EQ(events, QStringList(3, u"left"_s));
    EXPECT_TRUE(TaskScope::hasRunningWorkers());

    hung.open();
    EXPECT_TRUE(waitUntil([] { return !TaskScope::hasRunningWorkers(); }));
    EXPECT_EQ(events.size(), 3);
}

TEST(TaskScopes, WaitForWorkThatMustNotBeCutInHalf)
{
    std::atomic<bool> isMoved = false;
    auto scope = std::make_unique<Scope>();
    scope->uninterrupted([&isMoved] {
        // Longer than a scope waits for other work.
        std::this_thread::sleep_for(2500ms);
        isMoved = true;
    });

    scope.reset();
    EXPECT_TRUE(isMoved);
}

TEST(TaskScopes, AreNotStarvedByBlockedWork)
{
    const Gate blocked;
    blocked.close();
    Scope scope;
    for (int job = 0; job < 64; ++job)
        scope.background(&Gate::pass, blocked);

    EXPECT_EQ(QCoro::waitFor(scope.background(std::plus(), 2, 3)), 5);
    EXPECT_FALSE(QCoro::waitFor(scope.until([] { return false; }, 1ms)));
    blocked.open();
}
