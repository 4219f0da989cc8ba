#include "model/PauseRegistry.h"

#include "base/Json.h"
#include "kit/Sandbox.h"

namespace {

const QByteArray stored = R"({
    "containers": [{"projectID": "/shop/.git", "id": "abc", "name": "web", "composeProject": "shop",
                    "workingDirectory": "/shop", "owners": ["project:/shop/.git"], "firstPausedAt": 86400.5}],
    "processes": [{"projectID": "/shop/.git", "worktreePath": "/shop", "pid": 42, "command": "node", "userID": 501,
                   "workingDirectory": "/shop/web", "startTime": "Mon Jan 5 09:12:44 2026", "startStamp": "boot:7",
                   "owners": ["worktree:/shop/.git:/shop"], "firstPausedAt": 0}]})";

TEST(PauseReceipts, AreWrittenAsTheyWereRead)
{
    const auto registry = PauseRegistry::decode(stored);

    ASSERT_TRUE(registry);
    EXPECT_EQ(isoText(registry->containers.value(0).firstPausedAt), u"2001-01-02T00:00:00Z"_s);
    EXPECT_EQ(parseJsonObject(registry->encode()), parseJsonObject(stored));
}

TEST(PauseReceipts, NeedAllThatIdentifiesAProcessButTheStamp)
{
    EXPECT_TRUE(PauseRegistry::decode(QByteArray(stored).replace("startStamp", "other")));
    for (const char *key : {"pid", "startTime", "userID", "owners"})
        EXPECT_FALSE(PauseRegistry::decode(QByteArray(stored).replace(key, "other"))) << key;
}

} // namespace
