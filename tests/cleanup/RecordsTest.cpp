#include "base/Files.h"
#include "cleanup/RemovalLog.h"
#include "cleanup/SmartScanHistory.h"
#include "cleanup/SmartScanReport.h"
#include "kit/Sandbox.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"
#include "kit/WithoutPrivileges.h"

#include <QFile>
#include <QRegularExpression>

#include <sys/stat.h>
#include <unistd.h>

using namespace MassAction;

namespace {

const LeftoverTarget simulator{LeftoverTarget::Simulator{u"AB-12"_s}};

TEST(RemovalLog, AddsOneLineForEachRemovalAndNoneForStopsAndFixes)
{
    const QString folder = Sandbox::home();
    EXPECT_TRUE(RemovalLog::record(folder, TrashDiskItem{u"/w/a \"b\"\n"_s}, u"a\\/"_s, quint64(5) << 32, u"Disk"_s));
    EXPECT_TRUE(RemovalLog::record(folder, StopRuntime{}, {}, 0, {}));
    EXPECT_TRUE(RemovalLog::record(folder, PruneRecord{}, {}, 0, {}));
    EXPECT_TRUE(RemovalLog::record(folder, EndLeftover{simulator}, u"Phone"_s, 0, u"Running"_s));

    QString log = QString::fromUtf8(readFile(folder + u"/removals.jsonl"_s).value_or(""));
    EXPECT_EQ(
        log.replace(QRegularExpression(uR"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ)"_s), u"T"_s),
        uR"({"at":"T","action":"moved to Trash","path":"\/w\/a \"b\"\n","title":"a\\\/","bytes":21474836480,"via":"Disk"}
{"at":"T","action":"leftover ended","path":"leftover:sim:AB-12","title":"Phone","bytes":0,"via":"Running"}
)"_s);
}

TEST(RemovalLog, NeverReplacesALogThatItCannotOpen)
{
    const QString folder = Sandbox::home() + u"/support"_s;
    const QByteArray earlier = "{\"action\":\"moved to Trash\"}\n";
    const QString log = writeFile(folder + u"/removals.jsonl"_s, earlier);
    ASSERT_EQ(::chmod(QFile::encodeName(log).constData(), 0444), 0);
    {
        // A file's mode keeps out only those who may not ignore it, and the folder stays writable to them.
        const WithoutPrivileges ordinaryUser;
        ASSERT_FALSE(QFile(log).open(QIODevice::Append));
        EXPECT_FALSE(RemovalLog::record(folder, TrashDiskItem{u"/w/dist"_s}, u"dist"_s, 1, u"Disk"_s));
    }
    EXPECT_EQ(readFile(log), earlier);
}

TEST(RemovalLog, ALineThatCannotBeWrittenSaysTheSystemsReasonAndLeavesNoPartOfIt)
{
    REQUIRE_OWN_PROCESSES();
    const QString folder = Sandbox::home() + u"/support"_s;
    const Volume support(folder);
    const QString log = folder + u"/removals.jsonl"_s;
    // A line begun near the end of the log's last block fits there in part, and the file system says nothing of
    // the rest until it is asked to write it.
    const QByteArray earlier = QByteArray(4000, ' ') + '\n';
    const std::pair<QString, QByteArray> cases[] = {
        {u"a new log"_s, {}},
        {u"a line that fits in part"_s, earlier},
    };
    for (const auto &[story, contents] : cases) {
        SCOPED_TRACE(story);
        QFile::remove(folder + u"/.filler"_s);
        QFile::remove(log);
        if (!contents.isNull())
            writeFile(log, contents);
        support.fill();

        const Result<> written = RemovalLog::record(folder, TrashDiskItem{u"/w/dist"_s}, u"dist"_s, 1, u"Disk"_s);

        ASSERT_FALSE(written);
        EXPECT_EQ(written.error(), u"No space left on device"_s);
        EXPECT_EQ(readFile(log).value_or("?"), contents);
    }
}

TEST(SmartScanReport, CountsWhatWasDoneAndListsWhatWasLeftAloneOrDoneInPartInRunOrder)
{
    auto run = MassCleanupRun::of({
        {.id = u"disk"_s, .kind = TrashDiskItem{}, .bytes = 100},
        {.id = u"tree"_s, .kind = RemoveWorktree{}, .bytes = 50},
        {.id = u"archive"_s, .kind = ArchiveProject{}, .bytes = 7},
        {.id = u"leftover"_s, .kind = EndLeftover{simulator}},
        {.id = u"record"_s, .kind = PruneRecord{}},
        {.id = u"waiting"_s, .kind = StopRuntime{}, .bytes = 9},
        {.id = u"unrecorded"_s, .kind = TrashWorktree{}, .bytes = 20},
        {.id = u"stop"_s, .kind = StopRuntime{}},
    });
    run.statuses[u"disk"_s] = MassActionStatus::failure(u"Could not move dist: Permission denied"_s);
    run.statuses[u"tree"_s] =
        MassActionStatus::failure(u"1 uncommitted file appeared since the scan, so it was left alone."_s);
    for (const QString &id : {u"archive"_s, u"leftover"_s, u"record"_s})
        run.statuses[id] = MassActionStatus::success(u"done"_s);
    run.statuses[u"unrecorded"_s] = MassActionStatus::failure(u"moved, no line"_s, MassActionStatus::Done::all);
    run.statuses[u"stop"_s] = MassActionStatus::failure(u"quit pid 4, web still runs"_s, MassActionStatus::Done::part);

    const auto report = SmartScanReport::of(run, {});
    EXPECT_EQ(report.freedBytes, 27u);
    EXPECT_EQ(report.done,
              (QMap<CleanupCategory, int>{
                  {CleanupCategory::servers, 1}, {CleanupCategory::records, 1}, {CleanupCategory::worktrees, 2}}));
    EXPECT_EQ(report.skipped,
              (QList<SmartScanReport::Skipped>{{u"tree"_s, {}, run.statuses[u"tree"_s].text, true},
                                               {u"disk"_s, {}, run.statuses[u"disk"_s].text, false}}));
    EXPECT_EQ(report.partlyDone,
              (QList<SmartScanReport::Skipped>{{u"stop"_s, {}, u"quit pid 4, web still runs"_s},
                                               {u"unrecorded"_s, {}, u"moved, no line"_s}}));
}

TEST(SmartScanHistory, KeepsTimesAsSecondsSince2001AndNeedsBothTotals)
{
    const SmartScanHistory history{.lastCleanAt = QDateTime({2001, 1, 2}, {0, 0}, Qt::UTC), .totalFreedBytes = 9};
    EXPECT_EQ(history.encode(), R"({"lastCleanAt":86400,"lastFreedBytes":0,"totalFreedBytes":9})");
    EXPECT_EQ(
        SmartScanHistory::decode(R"({"lastScanAt":null,"lastCleanAt":86400,"lastFreedBytes":0,"totalFreedBytes":9})"),
        history);
    EXPECT_FALSE(SmartScanHistory::decode(R"({"lastFreedBytes":0})"));
    EXPECT_FALSE(SmartScanHistory::decode(R"({"lastFreedBytes":0,"totalFreedBytes":"9"})"));
}

} // namespace
