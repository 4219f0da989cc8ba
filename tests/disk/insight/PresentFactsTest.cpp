#include "disk/insight/PresentFacts.h"

#include "base/Lists.h"
#include "kit/Sandbox.h"

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

WorktreeStorage cleanAndMerged(const QString &path, std::optional<quint64> bytes)
{
    return {.path = path,
            .bytes = bytes,
            .mergedInto = u"origin/main"_s,
            .modifiedCount = 0,
            .untrackedCount = 0,
            .unpushedCount = 0,
            .passedTrashChecks = true};
}

/// A main checkout with a linked worktree inside it, one beside it, and an agent tool's folder.
DiskInsightReport report()
{
    WorktreeStorage shop = cleanAndMerged(u"/w/shop"_s, 900);
    shop.isMainCheckout = true;
    return {.worktrees = {shop, cleanAndMerged(u"/w/shop/inner"_s, 300), cleanAndMerged(u"/w/cart"_s, 200)},
            .tooling = {{.path = u"/h/.claude"_s,
                         .tool = u"Claude Code"_s,
                         .bytes = 500,
                         .parts = {{u"projects"_s, 400}, {u"todos"_s, 100}}}},
            .notes = {u"GitHub CLI (gh) not found."_s}};
}

QList<QPair<QString, std::optional<quint64>>> sizes(const DiskInsightReport &report)
{
    return mapped(report.worktrees,
                  [](const WorktreeStorage &worktree) { return qMakePair(worktree.path, worktree.bytes); });
}

} // namespace

TEST(PresentFacts, UsersAreThoseOfNowAndUnreadUsersLeaveNothingSafe)
{
    DiskInsightReport insight = report();
    insight.worktrees[2].inUseBy = {{4, u"node"_s}};

    setUsers(insight,
             {.isKnown = true,
              .users = {{7, u"vite"_s, u"/w/shop/inner/web"_s},
                        {8, u"zsh"_s, u"/w/shop"_s},
                        {9, u"less"_s, u"/w/cartography"_s}}});
    EXPECT_THAT(insight.worktreeAt(u"/w/shop/inner"_s)->inUseBy, ElementsAre(ProcessRef{7, u"vite"_s}));
    EXPECT_THAT(insight.worktreeAt(u"/w/shop"_s)->inUseBy, ElementsAre(ProcessRef{8, u"zsh"_s}));
    EXPECT_THAT(mapped(insight.safeToRemove(), &WorktreeStorage::path), ElementsAre(u"/w/cart"_s));

    setUsers(insight, {});
    setUsers(insight, {});
    EXPECT_THAT(insight.safeToRemove(), IsEmpty());
    EXPECT_EQ(insight.notes.size(), 2) << "The sentence on what could not be read stands once.";

    setUsers(insight, {.isKnown = true});
    EXPECT_THAT(mapped(insight.safeToRemove(), &WorktreeStorage::path), ElementsAre(u"/w/shop/inner"_s, u"/w/cart"_s));
    EXPECT_THAT(insight.notes, ElementsAre(u"GitHub CLI (gh) not found."_s));
}

TEST(PresentFacts, WhatWentToTheTrashIsNoLongerCounted)
{
    const QList<
        std::tuple<QHash<QString, std::optional<quint64>>, QList<QPair<QString, std::optional<quint64>>>, quint64>>
        cases{
            // A worktree inside the main checkout takes its size out of it.
            {{{u"/w/shop/inner"_s, std::nullopt}}, {{u"/w/shop"_s, 600}, {u"/w/cart"_s, 200}}, 500},
            // A folder of caches inside a worktree, and one of the tool's parts.
            {{{u"/w/cart/node_modules"_s, 150}, {u"/h/.claude/projects"_s, 400}},
             {{u"/w/shop"_s, 900}, {u"/w/shop/inner"_s, 300}, {u"/w/cart"_s, 50}},
             100},
            // A size that is not known takes nothing from what held it, unless the report measured the part.
            {{{u"/w/cart/dist"_s, std::nullopt}, {u"/h/.claude/todos"_s, std::nullopt}},
             {{u"/w/shop"_s, 900}, {u"/w/shop/inner"_s, 300}, {u"/w/cart"_s, 200}},
             400},
            // The whole project went, and the tool's folder with the home folder.
            {{{u"/w"_s, 5000}, {u"/h"_s, std::nullopt}}, {}, 0},
        };
    for (const auto &[moved, left, toolBytes] : cases) {
        SCOPED_TRACE(qPrintable(moved.keys().join(u", ")));
        DiskInsightReport insight = report();
        forgetMoved(insight, moved);
        EXPECT_EQ(sizes(insight), left);
        EXPECT_EQ(insight.tooling.isEmpty() ? 0 : insight.tooling.first().bytes, toolBytes);
    }

    DiskInsightReport insight = report();
    forgetMoved(insight, {{u"/h/.claude/projects"_s, 400}});
    EXPECT_THAT(insight.tooling.first().parts, ElementsAre(ToolingHolder::Part{u"todos"_s, 100}));
}

TEST(PresentFacts, GitFactsAreThoseOfTheLatestScan)
{
    DiskInsightReport insight = report();
    const auto listed = [](const QString &path, int untracked) {
        return WorktreeSnapshot{.path = path,
                                .mergedInto = u"origin/main"_s,
                                .unpushedCommitCount = 0,
                                .modifiedFileCount = 0,
                                .untrackedFileCount = untracked};
    };
    // The inner worktree gained a file, the one beside it reads as before, and Git no longer lists the main checkout.
    renewGitFacts(insight, {{.worktrees = {listed(u"/w/shop/inner"_s, 1), listed(u"/w/cart"_s, 0)}}});

    EXPECT_THAT(mapped(insight.safeToRemove(), &WorktreeStorage::path), ElementsAre(u"/w/cart"_s));
    EXPECT_EQ(insight.worktreeAt(u"/w/shop/inner"_s)->untrackedCount, 1);
    EXPECT_FALSE(insight.worktreeAt(u"/w/shop"_s)->modifiedCount);
    EXPECT_EQ(insight.worktreeAt(u"/w/shop"_s)->bytes, 900u) << "The sizes stay as measured.";
}
