#include "disk/insight/PullRequestStates.h"

#include "base/Files.h"
#include "base/Json.h"
#include "disk/insight/PullRequestCache.h"
#include "kit/TestFiles.h"
#include "kit/Workspace.h"
#include "scan/SnapshotScanner.h"

#include <QFile>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

QByteArray listed(int number, const QString &branch, const QString &state, const QString &commit)
{
    return compactJson(
        {{u"number"_s, number}, {u"headRefName"_s, branch}, {u"state"_s, state}, {u"headRefOid"_s, commit}});
}

class PullRequests : public testing::Test
{
protected:
    /// Call it after the last push.
    void moveToGitHub() const { shop.git({u"remote"_s, u"set-url"_s, u"origin"_s, u"git@github.com:a/shop.git"_s}); }

    void answerWith(const QByteArray &commands) const
    {
        script(u"gh"_s, R"(echo "$PWD $GH_PROMPT_DISABLED $*" >>"$HOME/calls"; )" + commands);
    }

    QByteArray calls() const { return readFile(Sandbox::home() + u"/calls"_s).value_or(""); }

    PullRequestStates states(bool allowNetwork = true) const
    {
        return PullRequestStates::of(host, SnapshotScanner(host).scanResult(workspace.settings()).projects,
                                     allowNetwork);
    }

    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const Host host = linuxHost({{{Tool::gh, {Sandbox::root() + u"/bin/gh"_s}}}});
    const QString cacheFile = host.places.support + u"/pull-requests.json"_s;
};

} // namespace

TEST_F(PullRequests, AMergedOneCountsOnlyWhenItHoldsTheWorktreesCommits)
{
    const auto exact = shop.pushedWorktree(u"exact"_s);
    const auto behind = shop.pushedWorktree(u"behind"_s);
    const auto continued = shop.pushedWorktree(u"continued"_s);
    const auto reopened = shop.pushedWorktree(u"reopened"_s);
    shop.pushedWorktree(u"reused"_s);
    shop.pushedWorktree(u"unproven"_s);
    moveToGitHub();
    behind.commit(u"review.txt"_s);
    const QByteArrayList rows{
        listed(1, u"exact"_s, u"MERGED"_s, exact.head()),
        listed(2, u"behind"_s, u"MERGED"_s, behind.head()),
        listed(3, u"continued"_s, u"MERGED"_s, continued.head()),
        listed(4, u"reused"_s, u"MERGED"_s, QString(40, u'a')),
        listed(5, u"unproven"_s, u"MERGED"_s, u"HEAD"_s),
        listed(15, u"reopened"_s, u"OPEN"_s, {}),
        listed(12, u"reopened"_s, u"MERGED"_s, reopened.head()),
        listed(6, u"main"_s, u"CLOSED"_s, {}),
    };
    answerWith("echo '[" + rows.join(',') + "]'");
    behind.git({u"reset"_s, u"--hard"_s, u"HEAD~"_s});
    continued.commit(u"after-the-merge.txt"_s);

    using enum PullRequestRef::State;
    const QHash<QString, PullRequestRef> expected{
        {exact.path, {1, merged}}, {behind.path, {2, merged}}, {reopened.path, {15, open}}};
    EXPECT_EQ(states().byWorktreePath, expected);
    EXPECT_EQ(states().byWorktreePath, expected) << "from the cache";
    EXPECT_EQ(calls(),
              shop.path.toUtf8()
                  + " 1 pr list --state all --limit 500 --json number,headRefName,state,url,headRefOid\n");
}

TEST_F(PullRequests, EveryReasonForNotKnowingBecomesANote)
{
    shop.worktree(u"feature"_s);
    workspace.repository(u"alone"_s);
    EXPECT_THAT(states(false).notes, IsEmpty());
    EXPECT_THAT(states().notes, ElementsAre(Says("GitHub CLI (gh) not found")));
    answerWith("echo []");
    EXPECT_THAT(states().notes, ElementsAre(Says("shop: origin is not on GitHub")));
    EXPECT_EQ(calls(), "");

    moveToGitHub();
    const std::pair<QByteArray, QString> failures[] = {
        {R"(printf '\nlog in first\nmore\n' >&2; exit 4)", u"log in first"_s},
        {"exit 3", u"exit 3"_s},
        {"echo '<html>'", u"its answer could not be read."_s},
        {"echo '[1]'", u"its answer could not be read."_s},
    };
    for (const auto &[commands, reason] : failures) {
        QFile::remove(cacheFile);
        answerWith(commands);
        EXPECT_THAT(states().notes, ElementsAre(u"shop: gh pr list failed: "_s + reason));
    }
}

TEST_F(PullRequests, TheCacheLastsAnHourAndCountsAsMissingWhenDamaged)
{
    const QDateTime fetchedAt = QDateTime::fromSecsSinceEpoch(1'767'605'400, Qt::UTC);
    const PullRequestCache cache{
        {{shop.path, {fetchedAt, {{u"fix"_s, {{7, PullRequestRef::State::merged}, u"abc"_s}}}}}}};
    cache.save(host.places.support);

    EXPECT_EQ(PullRequestCache::load(host.places.support).entries, cache.entries);
    EXPECT_FALSE(cache.isDue(shop.path, fetchedAt.addSecs(3600)));
    EXPECT_TRUE(cache.isDue(shop.path, fetchedAt.addMSecs(3'600'500)));

    writeFile(cacheFile, readFile(cacheFile)->replace("MERGED", "LOST"));
    EXPECT_TRUE(PullRequestCache::load(host.places.support).entries.isEmpty());
}

TEST_F(PullRequests, ANullOrAWronglyTypedPartMakesTheWholeCacheUnreadable)
{
    const QByteArray request = R"({"number":7,"state":"MERGED","url":"u","headRefOid":"abc"})";
    const QByteArray entry = R"({"fetchedAt":"2026-01-05T09:30:00Z","byBranch":{"fix":)" + request + "}}";
    const QByteArray file = R"({"entries":{"/w/shop":)" + entry + "}}";
    const auto entriesWith = [&](const QByteArray &part, const QByteArray &replacement) {
        writeFile(cacheFile, QByteArray(file).replace(part, replacement));
        return PullRequestCache::load(host.places.support).entries;
    };
    ASSERT_EQ(entriesWith({}, {}).value(u"/w/shop"_s).byBranch.value(u"fix"_s).ref.label(), u"PR #7 merged"_s);
    EXPECT_EQ(entriesWith(R"("byBranch")", R"("problem":null,"byBranch")").size(), 1);
    EXPECT_EQ(entriesWith(R"("headRefOid":"abc")", R"("headRefOid":null)").size(), 1);

    const std::pair<QByteArray, QByteArray> faults[] = {
        {entry, "null"},
        {entry, R"("soon")"},
        {request, "null"},
        {request, "[7]"},
        {R"({"fix":)" + request + "}", "null"},
        {R"("2026-01-05T09:30:00Z")", "null"},
        {R"("2026-01-05T09:30:00Z")", "1767605400"},
        {R"("number":7)", R"("number":"7")"},
        {R"("number":7)", R"("number":7.5)"},
        {R"("number":7)", R"("number":null)"},
        {R"("MERGED")", R"("merged")"},
        {R"("url":"u")", R"("url":null)"},
        {R"("headRefOid":"abc")", R"("headRefOid":7)"},
        {R"({"/w/shop":)" + entry + "}", "null"},
    };
    for (const auto &[part, replacement] : faults) {
        SCOPED_TRACE(QByteArray(file).replace(part, replacement).toStdString());
        EXPECT_THAT(entriesWith(part, replacement), IsEmpty());
    }
}
