#include "base/Lists.h"
#include "kit/store/StoreFixture.h"
#include "model/Wording.h"
#include "ui/worktrees/smartscan/CleanModels.h"
#include "ui/worktrees/smartscan/ResultsModel.h"
#include "ui/worktrees/smartscan/ScanModels.h"

using testing::ElementsAre;
using testing::HasSubstr;
using enum CleanupCategory;

namespace {

constexpr quint64 megabyte = 1 << 20;

QStringList linesOf(const QList<StageTile> &tiles)
{
    return mapped(tiles, [](const StageTile &tile) { return tile.label + u'|' + tile.value + u'|' + tile.caption; });
}

using StageModels = StoreFixture;

TEST_F(StageModels, ReadyShowsTheWorkspaceAndTheLastRuns)
{
    EXPECT_THAT(linesOf(ReadyModel::of(state()).tiles),
                ElementsAre("Worktrees|0|0 projects", "Running|0|servers and containers", "Cleaned last time|None yet|",
                            "Last scan|Never|"));

    show({.projects = {MadeUp::project(u"shop"_s, {MadeUp::worktree(u"cart"_s)})}});
    publish(state().smartScanHistory, {state().now(), state().now().addSecs(-7200), 5 * megabyte, 9 * megabyte});
    Wording::setCurrent(true);
    EXPECT_THAT(linesOf(ReadyModel::of(state()).tiles),
                ElementsAre("Project copies|2|1 project", "Running|0|servers and containers",
                            "Cleaned last time|5 MB|2 h ago", "Last scan|just now|9 MB cleaned in total"));
    Wording::setCurrent(false);
}

TEST_F(StageModels, ScanningStepsFollowTheScansAndTheClock)
{
    using enum StepState;
    const auto states = [&] { return mapped(ScanningModel::of(state(), state().now()).steps, &StageStep::state); };
    publish(state().guardedScanCount, 1);
    EXPECT_THAT(states(), ElementsAre(working, waiting, working, working));

    publish(state().guardedScanCount, 0);
    state().diskScan.set(DiskScanResult{.scannedAt = state().now()});
    EXPECT_THAT(states(), ElementsAre(done, done, done, done));
    advance(30min);
    EXPECT_THAT(states(), ElementsAre(done, waiting, done, done));
    EXPECT_TRUE(ScanningModel::of(state(), state().now().addSecs(60)).subtitle.endsWith(u" 0 s so far."));
}

TEST_F(StageModels, AllCleanNeedsAScanThatSawEverything)
{
    show({.issues = {{.source = ScanSource::processUsage, .blocksCleanup = false}}});
    EXPECT_EQ(ResultsModel::of(state()).title, "All clean");

    publish(state().isDiskScanning, true);
    EXPECT_EQ(ResultsModel::of(state()).title, "0 things to decide");
    publish(state().isDiskScanning, false);

    publish(state().machineUse, std::nullopt);
    publish(state().isReadingMachineUse, true);
    EXPECT_EQ(ResultsModel::of(state()).title, "0 things to decide") << "The first reading of what runs is under way.";
    publish(state().isReadingMachineUse, false);
    EXPECT_EQ(ResultsModel::of(state()).title, "The scan is incomplete") << "What runs could not be read.";

    show({.issues = {{.source = ScanSource::docker}}});
    const ResultsModel degraded = ResultsModel::of(state());
    EXPECT_EQ(degraded.title, "The scan is incomplete");
    EXPECT_TRUE(degraded.showsDegradedBanner && !degraded.isAllClear);
}

TEST(CategoryReview, NotePromisesOnlyWhatIsTrueOfEveryItem)
{
    using Source = CleanupPlanItem::Source;
    const auto note = [](CleanupCategory category, Source first, Source second) {
        return CategoryReview{category, {{.source = first}, {.source = second}}}.note();
    };
    EXPECT_EQ(note(disk, Source::cache, Source::cache), "2 that rebuild on the next install");
    EXPECT_EQ(note(disk, Source::cache, Source::artifact), "2 that nothing is using");
    EXPECT_EQ(note(servers, Source::finishedRuntime, Source::finishedRuntime), "2 still running for merged work");
    EXPECT_EQ(note(servers, Source::finishedRuntime, Source::orphan), "2 still running");
}

TEST(CleaningModel, CountsAsCleanedOnlyWhatWasDone)
{
    using namespace MassAction;
    const MassCleanupRun run{
        .items = {{u"stop"_s, StopRuntime{}},
                  {u"record"_s, PruneRecord{}},
                  {u"first"_s, RemoveWorktree{}},
                  {u"second"_s, RemoveWorktree{}, u"cart"_s},
                  {u"cache"_s, TrashDiskItem{}},
                  {u"moved"_s, TrashDiskItem{}},
                  {u"halfway"_s, StopRuntime{}}},
        .statuses = {{u"stop"_s, MassActionStatus::failure({})},
                     {u"moved"_s, MassActionStatus::failure({}, MassActionStatus::Done::all)},
                     {u"halfway"_s, MassActionStatus::failure({}, MassActionStatus::Done::part)},
                     {u"record"_s, MassActionStatus::success({})},
                     {u"first"_s, MassActionStatus::success({})},
                     {u"second"_s, MassActionStatus::running()}},
    };
    const CleaningModel model = CleaningModel::of(run);
    EXPECT_EQ(model.title, "3 of 7 cleaned");
    EXPECT_EQ(model.suffix, "1 done in part · 1 left alone");
    EXPECT_EQ(model.subtitle, "Moving to the Trash: cart");
    EXPECT_DOUBLE_EQ(model.progress, 5.0 / 7);
    EXPECT_THAT(model.steps,
                ElementsAre(StageStep{worktrees, u"1 of 2"_s, StepState::working, 0.5},
                            StageStep{disk, u"1 of 2"_s, StepState::working, 0.5},
                            StageStep{servers, u"0 of 2 · 1 done in part · 1 left alone"_s, StepState::failed},
                            StageStep{records, u"1 of 1"_s, StepState::done}));
    EXPECT_EQ(CleaningModel::of({}).subtitle, "Checking everything first");
}

TEST(DoneModel, SaysWhenSomethingWasLeftAndBlamesAChangeOnlyForAChange)
{
    const SmartScanReport::Skipped changed{.changedSinceScan = true};
    const SmartScanReport::Skipped failed;
    const std::tuple<SmartScanReport, const char *, const char *> cases[] = {
        {{.done = {{servers, 1}}}, "All done", "Everything you picked is taken care of."},
        {{.done = {{servers, 1}}, .skipped = {failed}}, "Partly done", "1 item was left alone."},
        {{megabyte, {{disk, 1}}, {changed, failed}}, "Cleaned 1 MB", "put anything back. 2 items were left alone."},
        // A few kilobytes are no "0 MB".
        {{4096, {{worktrees, 1}}}, "Cleaned under 1 MB", "put anything back."},
        {{.skipped = {changed}}, "Nothing changed", "had changed since the scan"},
        {{.skipped = {changed, failed}}, "Nothing changed", "Nothing you picked could be cleaned."},
        // Moved, but not written down: neither left alone nor unchanged.
        {{megabyte, {{worktrees, 6}}, {}, QList<SmartScanReport::Skipped>(6)},
         "Cleaned 1 MB",
         "put anything back. 6 items were not done in full."},
        {{.done = {{worktrees, 6}}, .partlyDone = QList<SmartScanReport::Skipped>(6)},
         "Partly done",
         "6 items were not done in full."},
        {{.done = {{worktrees, 1}}, .volumeTrashes = {u"/media/usb/.Trash-1000"_s}},
         "All done",
         "Everything you picked is taken care of. Some of it is in the Trash of its own drive, "
         "/media/usb/.Trash-1000."},
        {{megabyte, {{worktrees, 2}}, {}, {}, {u"/a/.Trash-1000"_s, u"/b/.Trash-1000"_s}},
         "Cleaned 1 MB",
         "put anything back. Some of it is in the Trashes of their own drives, /a/.Trash-1000, /b/.Trash-1000."},
        {{.skipped = {failed}, .partlyDone = {failed}},
         "Partly done",
         "1 item was not done in full. 1 item was left alone. Each line below says what was done and what is left."},
    };
    for (const auto &[report, title, subtitle] : cases) {
        const DoneModel model = DoneModel::of(report);
        EXPECT_EQ(model.title, title);
        EXPECT_THAT(model.subtitle.toStdString(), HasSubstr(subtitle));
        EXPECT_EQ(model.leftAloneFooter.contains(u"changed after the scan"), !report.skipped.contains(failed));
    }

    const DoneModel many = DoneModel::of(SmartScanReport{.skipped = QList<SmartScanReport::Skipped>(15)});
    EXPECT_EQ(many.leftAloneCount, 15);
    EXPECT_EQ(many.leftAlone.size(), 12);
    const DoneModel partly = DoneModel::of(SmartScanReport{.partlyDone = QList<SmartScanReport::Skipped>(13)});
    EXPECT_EQ(partly.partlyDoneCount, 13);
    EXPECT_EQ(partly.partlyDone.size(), 12);
    EXPECT_EQ(partly.leftAloneCount, 0);
}

} // namespace
