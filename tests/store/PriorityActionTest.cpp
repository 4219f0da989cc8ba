#include "kit/store/StoreFixture.h"

using PriorityAction = StoreFixture;

TEST_F(PriorityAction, HandsOverEachProcessOnceAndWaitsForThePassword)
{
    options.operations.priorityOperation = [](PriorityChange, const QList<ProcessPriority::Target> &targets) {
        return ActionMessage::success(u"Done"_s, QString::number(targets.size()));
    };
    ProjectSnapshot shop = MadeUp::project(u"shop"_s);
    shop.listeners = {MadeUp::agentChat(70, shop.rootPath)};
    show({.projects = {shop}});
    EXPECT_FALSE(state().changePriority(PriorityChange::lower, state().rows().first()));

    shop.listeners += {MadeUp::server(71, 3000, shop.rootPath), MadeUp::server(71, 3001, shop.rootPath)};
    show({.projects = {shop}});
    const WorkspaceRow row = state().rows().first();
    EXPECT_TRUE(state().changePriority(PriorityChange::restore, row));
    EXPECT_EQ(state().activePhase(row), u"Waiting for your password…"_s);

    EXPECT_EQ(takeMessage().detail, u"1"_s);
    EXPECT_EQ(state().activePhase(row), std::nullopt);
    EXPECT_TRUE(waitUntil([&] { return runtimeScans.arrivals() == 1; }));
}
