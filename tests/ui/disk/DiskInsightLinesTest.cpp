#include "ui/disk/DiskInsightLines.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Text.h"
#include "disk/insight/DiskInsightReport.h"
#include "kit/Sandbox.h"
#include "model/Formatters.h"

#include <gmock/gmock.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr quint64 gigabyte = 1 << 30;

QStringList textsOf(const DiskInsightReport &report)
{
    return mapped(diskInsightLines(report), [](const DiskInsightLine &line) {
        return joinedNonEmpty({line.title, line.detail, line.bytes ? formattedMemory(*line.bytes) : QString()}, u" | ");
    });
}

} // namespace

TEST(DiskInsightLines, CountsOnlyWorktreesKnownToBeCleanAsSafe)
{
    const WorktreeStorage merged{.bytes = gigabyte,
                                 .mergedInto = u"origin/main"_s,
                                 .modifiedCount = 0,
                                 .untrackedCount = 0,
                                 .unpushedCount = 0,
                                 .passedTrashChecks = true};
    WorktreeStorage squashed = merged;
    squashed.mergedInto.reset();
    squashed.pullRequest = {.state = PullRequestRef::State::merged};
    WorktreeStorage unread = merged;
    unread.modifiedCount.reset();
    WorktreeStorage locked = merged;
    locked.passedTrashChecks = false;

    EXPECT_THAT(textsOf({.worktrees = {merged, squashed, unread}}),
                ElementsAre(u"2 merged, clean worktrees | 1 merged on GitHub only (squash or rebase) · 1 more merged "
                            u"but not safe to remove, 1.0 GB | 2.0 GB"_s));
    EXPECT_THAT(textsOf({.worktrees = {unread, locked}}),
                ElementsAre(u"No merged worktree is fully clean | 2 more merged but not safe to remove, 2.0 GB"_s));
    EXPECT_THAT(textsOf({.worktrees = {{.bytes = gigabyte}}}), IsEmpty());

    WorktreeStorage unmeasured = merged;
    unmeasured.bytes.reset();
    WorktreeStorage unmeasuredLocked = locked;
    unmeasuredLocked.bytes.reset();
    EXPECT_THAT(textsOf({.worktrees = {unmeasured, unmeasuredLocked}}),
                ElementsAre(u"1 merged, clean worktree | merged, no modified or untracked files · 1 more merged but "
                            u"not safe to remove, size not measured · size not measured"_s));
    EXPECT_THAT(
        textsOf({.worktrees = {merged, unmeasured}}),
        ElementsAre(u"2 merged, clean worktrees | merged, no modified or untracked files · 1.0 GB, not counting 1 "
                    u"whose size was not measured"_s));
}

TEST(DiskInsightLines, ListsTheOtherFindingsInOrder)
{
    const ToolingHolder small{.path = u"/small"_s, .bytes = 499'999'999};
    const DiskInsightReport report{
        .docker = DockerDiskUsage{.diskImageOnDiskBytes = gigabyte, .diskImageApparentBytes = 64 * gigabyte},
        .tooling = {{Sandbox::home() + u"/.codex"_s, u"Codex"_s, 500'000'000, {{u"sessions"_s, gigabyte / 4}}},
                    small,
                    small,
                    small,
                    {.path = u"/fifth"_s, .bytes = 10 * gigabyte}},
        .launchAgents = {{.label = u"sync"_s,
                          .runs = 90,
                          .lastExitCode = u"1"_s,
                          .restartsRepeatedly = true,
                          .repeatedLine = {{u"/logs/sync.log"_s, gigabyte, u"no %1"_s}}}},
        .skippedMounts = {u"/a"_s, u"/b"_s, u"/c"_s, u"/d"_s}};

    EXPECT_THAT(
        textsOf(report),
        ElementsAre(
            u"Docker's reclaimable space is unknown | Docker is not running · disk image 1.0 GB on disk of 64.0 GB | "
            u"1.0 GB"_s,
            u"~/.codex | Codex · sessions 256 MB | 477 MB"_s,
            u"sync | restarted 90 times, last exit 1 · sync.log (1.0 GB) repeats \"no %1\" | 1.0 GB"_s,
            u"Not counted: mounted folders | /a, /b, /c"_s));
}

TEST(DiskInsightLines, ClaimsNothingOfADockerThatDidNotAnswer)
{
    const DockerDiskUsage::Category images{.type = u"Images"_s, .reclaimableBytes = gigabyte};
    EXPECT_THAT(textsOf({.docker = DockerDiskUsage{.daemonAnswered = true}}),
                ElementsAre(u"Docker can reclaim 0 MB | nothing reclaimable"_s));
    EXPECT_THAT(textsOf({.docker = DockerDiskUsage{.categories = {images}, .daemonAnswered = true}}),
                ElementsAre(u"Docker can reclaim 1.0 GB | images 1.0 GB"_s));
    EXPECT_THAT(textsOf({.docker = DockerDiskUsage{}}),
                ElementsAre(u"Docker's reclaimable space is unknown | Docker is not running"_s));
}

TEST(DiskInsightLines, TheHintGivesTheFreeSpaceOnlyWithTheCapacity)
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    EXPECT_EQ(diskInsightHint({.scannedAt = now.addSecs(-59), .freeBytes = gigabyte}, now),
              u"report only · checked just now");
    EXPECT_EQ(diskInsightHint({now.addSecs(-60), gigabyte, 4 * gigabyte}, now),
              u"report only · 1.0 GB free of 4.0 GB · checked 1m ago");
}
