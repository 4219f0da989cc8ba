#include "ui/monitor/pulse/PulseModel.h"

#include "kit/store/StoreFixture.h"
#include "ui/common/Tokens.h"
#include "ui/monitor/pulse/CPUHistory.h"
#include "ui/monitor/pulse/PulseChartLayout.h"

#include <cmath>

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

constexpr quint64 gigabyte = quint64(1) << 30;

class PulseModelTest : public StoreFixture
{
protected:
    /// A project with a server in each of the worktrees.
    ProjectSnapshot serving(const QString &name, const QList<WorktreeSnapshot> &worktrees)
    {
        ProjectSnapshot project = MadeUp::project(name, worktrees);
        for (const WorktreeSnapshot &worktree : worktrees) {
            project.listeners << MadeUp::server(m_nextPID, m_nextPID, worktree.path, 6);
            ++m_nextPID;
        }
        return project;
    }

    PulseModel model(const std::optional<QString> &project = {}) { return pulseModel(state(), project, gigabyte); }

private:
    int m_nextPID = 5000;
};

QList<AppState::CPUSample> readings(const QList<double> &values, const QDateTime &first)
{
    QList<AppState::CPUSample> samples;
    for (const double value : values)
        samples.append({first.addSecs(60 * samples.size()), value});
    return samples;
}

} // namespace

TEST_F(PulseModelTest, DescribesTheLiveRowsOfTheProjectScope)
{
    ProjectSnapshot shop = serving(u"shop"_s, {MadeUp::worktree(u"cart"_s), MadeUp::worktree(u"nap"_s)});
    shop.listeners[1].state = u"T"_s;
    show({.projects = {shop, serving(u"blog"_s, {MadeUp::mergedWorktree(u"post"_s)})}});

    EXPECT_THAT(mapped(model().running.dots, [](const PulseBar &dot) { return dot.detail.summary; }),
                ElementsAre(u"Running · 6.0% CPU · 100 MB memory"_s, u"Paused · 6.0% CPU · 100 MB memory"_s,
                            u"Done, still running · 6.0% CPU · 100 MB memory"_s));
    EXPECT_EQ(model().cpu.figure, u"18.0"_s);
    EXPECT_EQ(model().memory.detail.summary, u"29.3% of 1.0 GB physical RAM\nAcross 3 displayed runtime groups"_s);
    EXPECT_EQ(model(u"blog"_s).running.noun, u"worktree"_s);
    EXPECT_EQ(model(u"blog"_s).cpu.figure, u"6.0"_s);
    EXPECT_EQ(pulseModel(state(), {}, 0).memory.fraction, 0);
}

TEST_F(PulseModelTest, CountsTheRowsBeyondTwelveAndNamesSixOfThem)
{
    QList<WorktreeSnapshot> worktrees;
    while (worktrees.size() < 20)
        worktrees << MadeUp::worktree(u"w%1"_s.arg(worktrees.size() + 1));
    show({.projects = {serving(u"shop"_s, worktrees.first(12))}});
    EXPECT_EQ(model().running.overflow, QString());

    show({.projects = {serving(u"shop"_s, worktrees)}});
    const PulseModel::Running running = model().running;
    EXPECT_EQ(running.dots.size(), 12);
    EXPECT_EQ(running.overflow, u"+8"_s);
    EXPECT_EQ(running.overflowDetail.summary,
              u"shop · w13\nshop · w14\nshop · w15\nshop · w16\nshop · w17\nshop · w18"_s);
}

TEST_F(PulseModelTest, PutsFinishedWorkBeforeThePlan)
{
    show({.projects = {MadeUp::project(u"shop"_s)}});
    EXPECT_EQ(model().finishedWork.note, u"nothing left behind"_s);

    QList<WorktreeSnapshot> done = mapped(QStringList{u"a"_s, u"b"_s, u"c"_s}, MadeUp::mergedWorktree);
    show({.projects = {MadeUp::project(u"shop"_s, done)}});
    EXPECT_EQ(model().finishedWork.caption, u"Ready to clean"_s);
    EXPECT_EQ(model().finishedWork.figure, u"3"_s);

    done[1].lastActivity = state().now().addSecs(-30 * 60);
    done[2].lastActivity.reset();
    show({.projects = {serving(u"shop"_s, done)}});
    publish(state().hygieneLog, {.days = {{.staleCPUCoreMinutes = 2.34 * 60}}});
    EXPECT_EQ(model().finishedWork.note, u"finished 30m ago · 2.3 core-h"_s);
    EXPECT_EQ(model().finishedWork.link, u"Stop them →"_s);
}

TEST(CPUHistory, ScalesToThePeakAndNamesItsFirstReading)
{
    const QDateTime start = QDateTime::currentDateTimeUtc();
    const QList<AppState::CPUSample> busy = readings({std::nan(""), 200, 100, -3, 200}, start);
    EXPECT_THAT(mapped(cpuHistoryBars(busy), &PulseBar::height), ElementsAre(2, 44, 22, 2, 44));
    const QColor grey = DS::white(0.22);
    EXPECT_THAT(mapped(cpuHistoryBars(busy), &PulseBar::color), ElementsAre(grey, DS::rAmber, grey, grey, DS::rGreen));
    EXPECT_EQ(peakLine(busy, start.addSecs(4 * 60)), u"peak 200% · 3m ago"_s);

    const QList<AppState::CPUSample> quiet = readings({0.5}, start);
    EXPECT_EQ(cpuHistoryBars(quiet).first().height, 22);
    EXPECT_EQ(peakLine(quiet, start.addSecs(30)), u"peak 0.5% · now"_s);
}

TEST(PulseChartLayout, KeepsTheNewestAtTheRightAndSplitsEachGap)
{
    using namespace PulseChartLayout;
    EXPECT_THAT(sampleSlots(QList{1, 2}, 3), ElementsAre(std::nullopt, 1, 2));
    EXPECT_THAT(sampleSlots(QList{1, 2, 3}, 2), ElementsAre(2, 3));

    EXPECT_DOUBLE_EQ(barMetrics(24, 300, 3).width, 9.625);
    EXPECT_DOUBLE_EQ(barMetrics(24, 100, 3).spacing, 100. / 48);
    EXPECT_EQ(barMetrics(1, 150, 4).width, 150);
    EXPECT_EQ(barAt(11.1, 24, 300, 3), 0);
    EXPECT_EQ(barAt(11.2, 24, 300, 3), 1);
    EXPECT_EQ(barAt(300, 24, 300, 3), 23);
    EXPECT_EQ(barAt(0, 0, 300, 3), std::nullopt);
}
