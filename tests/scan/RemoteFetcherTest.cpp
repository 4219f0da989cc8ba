#include "scan/RemoteFetcher.h"

#include "base/Files.h"
#include "kit/TestFiles.h"
#include "kit/Wait.h"
#include "kit/Workspace.h"
#include "platform/Host.h"
#include "scan/RepositoryScan.h"

namespace {

class Fetching : public testing::Test
{
protected:
    Fetching()
    {
        settings.fetchesRemotesForMergeDetection = true;
        // Merged on the server, where this clone has not seen it yet.
        remote.git({u"branch"_s, u"--force"_s, u"main"_s, u"feature"_s});
        remote.git({u"branch"_s, u"unrelated"_s});
    }

    /// Whether a scan finds the feature merged. It returns when the fetches that it asked for are done.
    bool scanFindsMerge(RemoteFetcher &fetcher) const
    {
        const auto projects = scanRepositories(programs, settings, 120s, &fetcher);
        EXPECT_TRUE(waitUntil([&] { return fetcher.isIdle(); }));
        return projects.value(0).worktrees.value(1).mergedInto.has_value();
    }

    AppSettings settings = Workspace().settings();
    Programs programs = linuxHost().programs;
    Repository shop = Workspace().repository(u"shop"_s);
    Checkout feature = shop.pushedWorktree(u"feature"_s);
    Checkout remote{shop.git({u"remote"_s, u"get-url"_s, u"origin"_s})};
};

TEST_F(Fetching, BringsOnlyTheDefaultBranchAndThenRests)
{
    RemoteFetcher fetcher;
    settings.fetchesRemotesForMergeDetection = false;
    EXPECT_FALSE(scanFindsMerge(fetcher));
    settings.fetchesRemotesForMergeDetection = true;
    EXPECT_FALSE(scanFindsMerge(fetcher));
    EXPECT_TRUE(scanFindsMerge(fetcher));
    EXPECT_THAT(shop.git({u"branch"_s, u"--remotes"_s}), testing::Not(Says("unrelated")));

    remote.git({u"branch"_s, u"--force"_s, u"main"_s, u"main~1"_s});
    scanFindsMerge(fetcher);
    EXPECT_TRUE(scanFindsMerge(fetcher));
    RemoteFetcher restless(0ms);
    scanFindsMerge(restless);
    EXPECT_FALSE(scanFindsMerge(restless));
}

TEST_F(Fetching, RunsNoCommandOfTheRepository)
{
    const QString sprung = Sandbox::root() + u"/sprung"_s;
    const QString trap = script(u"reference-transaction"_s, "touch " + sprung.toUtf8());
    shop.git({u"config"_s, u"core.hooksPath"_s, Sandbox::root() + u"/bin"_s});
    RemoteFetcher fetcher(0ms);
    scanFindsMerge(fetcher);
    EXPECT_TRUE(scanFindsMerge(fetcher));

    const QString traps[][3] = {
        {remote.path, u"remote.origin.uploadpack"_s, trap},
        {u"ssh://localhost/shop"_s, u"core.sshCommand"_s, trap},
        {u"git://localhost:1/shop"_s, u"core.gitProxy"_s, trap},
        {u"ext::"_s + trap, u"protocol.ext.allow"_s, u"always"_s},
    };
    for (const auto &[address, key, value] : traps) {
        shop.git({u"config"_s, u"remote.origin.url"_s, address});
        shop.git({u"config"_s, key, value});
        scanFindsMerge(fetcher);
        shop.git({u"config"_s, u"--unset"_s, key});
        ASSERT_FALSE(entryExists(sprung)) << key;
    }
}

TEST_F(Fetching, AFetchThatHangsHoldsUpOnlyOtherFetches)
{
    Workspace().repository(u"blog"_s);
    const QString started = Sandbox::root() + u"/started"_s;
    programs.candidates[Tool::git] = {script(u"git"_s,
                                             "case \"$*\" in *' fetch '*) echo >> " + started.toUtf8()
                                                 + "; exec sleep 600;; esac; exec /usr/bin/git \"$@\"")};

    RemoteFetcher fetcher(0ms, 600s);
    scanRepositories(programs, settings, 120s, &fetcher);
    ASSERT_TRUE(waitUntil([&] { return readFile(started) == "\n"; }));
    EXPECT_EQ(scanRepositories(programs, settings, 120s, &fetcher).size(), 2);
    EXPECT_EQ(readFile(started), "\n");
    EXPECT_FALSE(fetcher.isIdle());
}

} // namespace
