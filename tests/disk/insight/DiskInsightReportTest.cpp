#include "disk/insight/DiskInsightReport.h"

#include "base/Files.h"
#include "disk/insight/ReportFile.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "model/Formatters.h"

using testing::ElementsAre;
using testing::IsEmpty;
using State = PullRequestRef::State;

namespace {

WorktreeStorage mergedAndClean()
{
    return {.path = u"/w/done"_s,
            .bytes = 1'500'000,
            .mergedInto = u"origin/main"_s,
            .modifiedCount = 0,
            .untrackedCount = 0,
            .unpushedCount = 0,
            .passedTrashChecks = true};
}

DiskInsightReport fullReport()
{
    const QDateTime time = QDateTime::fromSecsSinceEpoch(1'767'605'400, Qt::UTC);
    WorktreeStorage changed = mergedAndClean();
    changed.unpushedCount.reset();
    changed.passedTrashChecks = false;
    changed.keptBecause = u"It is locked in Git."_s;
    // Half a megabyte of it is linked from elsewhere too, and stays.
    changed.sharedFiles = {{.group = 4, .links = 1, .allLinks = 2, .bytes = 500'000}};
    const WorktreeStorage closed{.path = u"/w/closed"_s,
                                 .projectName = u"shop"_s,
                                 .branch = u"try"_s,
                                 .pullRequest = PullRequestRef{12, State::closed, u"https://example.org/12"_s},
                                 .lastCommitAt = time,
                                 .inUseBy = {{7, u"node"_s}},
                                 .useIsKnown = false};
    return {
        .scannedAt = time,
        .freeBytes = 5,
        .capacityBytes = (quint64(1) << 60) + 1,
        .worktrees = {mergedAndClean(), mergedAndClean(), changed, closed},
        .docker = DockerDiskUsage{{{u"Images"_s, 4, 1, 3'000'000'000, 1'250'000'000}},
                                  true,
                                  u"/d/Docker.raw"_s,
                                  8'000'000'000,
                                  64'000'000'000,
                                  9},
        .tooling = {{Sandbox::home() + u"/.codex"_s, u"Codex"_s, 1'000'000'001, {{u"sessions"_s, 2}}}},
        .launchAgents = {{u"sync"_s, u"/a/sync.plist"_s, u"/bin/sync"_s, u"waiting"_s, 40, u"78"_s, true,
                          LaunchAgentProblem::RepeatedLine{u"/l/sync.log"_s, 9, u"no route"_s, 390, 400},
                          u"seal broken"_s, u"/Sync.app"_s}},
        .skippedMounts = {u"/w/mount"_s},
        .notes = {u"A note."_s},
    };
}

} // namespace

TEST(DiskInsightReport, OnlyAMergedCleanAndProvablyUnusedLinkedWorktreeIsSafe)
{
    const std::function<void(WorktreeStorage &)> doubts[] = {
        [](auto &worktree) { worktree.isMainCheckout = true; },
        [](auto &worktree) { worktree.mergedInto.reset(); },
        [](auto &worktree) { worktree.modifiedCount = 1; },
        [](auto &worktree) { worktree.untrackedCount.reset(); },
        [](auto &worktree) { worktree.unpushedCount = 2; },
        [](auto &worktree) { worktree.inUseBy = {{7, u"node"_s}}; },
        [](auto &worktree) { worktree.useIsKnown = false; },
        [](auto &worktree) { worktree.passedTrashChecks = false; },
    };
    EXPECT_TRUE(mergedAndClean().isSafeToRemove());
    for (const auto &doubt : doubts) {
        WorktreeStorage worktree = mergedAndClean();
        doubt(worktree);
        EXPECT_FALSE(worktree.isSafeToRemove()) << &doubt - doubts;
    }
}

TEST(DiskInsightReport, ATotalCountsAWorktreeInsideAnotherWithIt)
{
    const WorktreeStorage shop{.path = u"/w/shop"_s, .bytes = 10'000};
    const WorktreeStorage inside{.path = u"/w/shop/.worktrees/fix"_s, .bytes = 4'000};
    const WorktreeStorage beside{.path = u"/w/shop-fix"_s, .bytes = 2'000};
    const WorktreeStorage unmeasured{.path = u"/w"_s};

    EXPECT_EQ(totalBytes({inside, shop, beside, unmeasured}), 12'000);
    EXPECT_EQ(totalBytes({inside, beside}), 6'000);
    // What a total leaves out, unless a measured worktree around it counted it.
    EXPECT_EQ(unmeasuredCount({inside, shop, beside, unmeasured}), 1);
    EXPECT_EQ(unmeasuredCount({shop, {.path = u"/w/shop/.worktrees/new"_s}, {.path = u"/w/shop-new"_s}}), 1);
}

TEST(DiskInsightReport, HeadlinesSayWhatCouldGo)
{
    EXPECT_THAT(DiskInsightReport{.docker = DockerDiskUsage()}.headlines(), IsEmpty());
    EXPECT_THAT(fullReport().headlines(),
                ElementsAre(u"2 worktrees are merged and fully clean: 3 MB."_s,
                            u"1 more merged worktree could not be checked for work that is not committed and "
                            "pushed: 1 MB."_s,
                            u"1 worktree's PR was closed without merging."_s,
                            u"Docker can reclaim 1.25 GB; its disk image uses 8 GB on disk (64 GB apparent)."_s,
                            u"Agent tooling holds 1 GB, most in ~/.codex (1 GB)."_s,
                            u"sync: restarted 40 times, last exit 78; sync.log repeats one line 390 of its last 400 "
                            "lines; app signature broken (seal broken)"_s));
    // Files that could not be read are not said to hold changes.
    WorktreeStorage changed = mergedAndClean();
    changed.modifiedCount = 2;
    WorktreeStorage unread = mergedAndClean();
    unread.modifiedCount.reset();
    unread.untrackedCount.reset();
    unread.bytes.reset();
    const DiskInsightReport report{.worktrees = {changed, unread}};
    EXPECT_THAT(report.headlines(),
                ElementsAre(u"1 more merged worktree has uncommitted or untracked files: 1.5 MB."_s,
                            u"1 more merged worktree could not be checked for work that is not committed and "
                            "pushed: size not measured."_s));
    EXPECT_EQ(formattedFileSize(999'999), u"1 MB"_s);
    EXPECT_EQ(formattedFileSize(~quint64(0)), u"9.22 EB"_s);
}

TEST(DiskInsightReport, SurvivesItsFileButNoDamageToIt)
{
    const QString folder = Sandbox::home() + u"/not/there/yet"_s;
    const QString file = folder + u"/disk-insight.json"_s;
    EXPECT_FALSE(loadReport(folder));

    saveReport(fullReport(), folder);
    const QByteArray saved = readFile(file).value();
    EXPECT_EQ(loadReport(folder), fullReport());
    EXPECT_FALSE(saved.contains("null")) << saved.constData();

    const std::pair<const char *, const char *> damages[] = {
        {R"("notes")", R"("other")"},
        {"CLOSED", "closed"},
        {R"("freeBytes":5)", R"("freeBytes":-5)"},
        {R"("pid":7)", R"("pid":4294967303)"},
        {"2026-01-05T", "Monday "},
        {R"("runs":40)", R"("runs":"40")"},
        {"}]}", "}]"},
    };
    for (const auto &[intact, damaged] : damages) {
        writeFile(file, QByteArray(saved).replace(intact, damaged));
        EXPECT_FALSE(loadReport(folder)) << damaged;
    }

    // A report from before the checks that the program runs before a move has not been through them.
    writeFile(file, QByteArray(saved).replace(R"("passedTrashChecks":true)", R"("other":true)"));
    EXPECT_THAT(loadReport(folder).value().safeToRemove(), IsEmpty());
}
