#include "kit/store/StoreFixture.h"

using Mutations = StoreFixture;

TEST_F(Mutations, LetOneActionRunAtATime)
{
    auto guard = state().holdMutation(u"Cleanup run"_s);
    ASSERT_TRUE(guard);

    EXPECT_FALSE(state().holdMutation(u"Stop stack"_s));
    const ActionMessage refusal = takeMessage();
    EXPECT_EQ(refusal.title, "Another action is in progress");
    EXPECT_EQ(refusal.detail, "Cleanup run. Let it finish before starting stop stack.");
    state().endMutation(QUuid::createUuid());
    EXPECT_EQ(state().mutationStatusLine(), "Cleanup run");

    guard.release();
    const auto next = state().holdMutation(u"Stop stack"_s);
    guard.release();
    EXPECT_EQ(state().mutationStatusLine(), "Stop stack");
    quit();
}

TEST_F(Mutations, LabelARowByItsFolderThenItsStacksThenItsProcesses)
{
    auto shop = MadeUp::project(u"shop"_s);
    shop.containers = {MadeUp::container(u"shop"_s, u"db"_s, shop.rootPath)};
    shop.listeners = {MadeUp::server(7, 3000, shop.rootPath, 1), MadeUp::server(8, 3001, shop.rootPath, 50)};
    show({.projects = {shop}});
    const WorkspaceRow row = state().rows().first();
    EXPECT_EQ(state().activePhase(row), std::nullopt);

    QHash<QString, QString> phases;
    for (const QString &key : {u"pid:7"_s, u"pid:8"_s, shop.composeStacks().first().id, shop.rootPath}) {
        phases.insert(key, key);
        publish(state().guardedActionPhases, phases);
        EXPECT_EQ(state().activePhase(row), key);
    }

    shop.listeners.removeFirst();
    show({.projects = {shop}});
    phases.remove(u"pid:7"_s);
    EXPECT_EQ(state().guardedActionPhases(), phases);
}
