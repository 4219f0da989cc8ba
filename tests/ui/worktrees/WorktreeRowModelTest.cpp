#include "ui/worktrees/WorktreeRowModel.h"

#include "disk/insight/WorktreeStorage.h"
#include "kit/MadeUp.h"
#include "model/WorkspaceRow.h"
#include "ui/common/Tokens.h"

#include <gmock/gmock.h>

namespace {

using State = PullRequestRef::State;

/// A clean, pushed and unmerged worktree, to be changed.
struct Line {
    WorkspaceRow row{.worktree = MadeUp::worktree(u"checkout"_s), .now = QDateTime::currentDateTimeUtc()};
    WorktreeStorage storage;

    WorktreeSnapshot &git() { return *row.worktree; }
    void merge() { git().mergedInto = u"origin/main"_s; }
    void idle(std::chrono::seconds time) { git().lastActivity = row.now.addDuration(-time); }
    void pullRequest(State state) { storage.pullRequest = PullRequestRef{12, state}; }
    ProcessListener &serve() { return row.runtime.listeners.emplaceBack(MadeUp::server(7, 3000, row.path())); }

    void leaveWork()
    {
        git().isDirty = true;
        git().dirtyFileCount = 3;
        git().unpushedCommitCount = 2;
    }

    WorktreeRowModel model() const { return worktreeRowModel(row, std::nullopt, &storage, std::nullopt); }
};

using Step = std::function<void(Line &)>;

TEST(WorktreeRowModel, NamesTheFirstStateThatApplies)
{
    const Step merged = &Line::merge;
    const Step dirty = &Line::leaveWork;
    const Step running = &Line::serve;
    const Step main = [](Line &line) { line.git().isMainCheckout = true; };
    const Step gone = [](Line &line) { line.git().pathExists = false; };
    const Step prunable = [](Line &line) { line.git().isPrunable = true; };
    const Step unread = [](Line &line) { line.git().unpushedCommitCount.reset(); };
    const Step paused = [](Line &line) { line.serve().state = u"T"_s; };
    const Step spawned = [](Line &line) { line.serve().agentChat = u"Claude"_s; };
    const Step edited = [](Line &line) { line.storage.inUseBy = {{1, u"vim"_s}}; };
    const auto idle = [](int minutes) -> Step { return [=](Line &line) { line.idle(minutes * 1min); }; };
    const auto request = [](State state) -> Step { return [=](Line &line) { line.pullRequest(state); }; };

    const QList<std::pair<QList<Step>, QStringView>> cases{
        {{}, u"not merged"},
        {{prunable, gone, running}, u"folder gone · git still lists it"},
        {{prunable}, u"git lost track of the folder"},
        {{gone}, u"folder missing"},
        {{unread, merged, running}, u"Git state unknown, treated as unsafe"},
        {{paused, merged}, u"paused"},
        {{running, merged}, u"done · still running"},
        {{spawned}, u"running · claude active"},
        {{running, main}, u"running · primary"},
        {{running, dirty, edited}, u"running · idle"},
        {{dirty}, u"3 uncommitted · 2 unpushed"},
        {{dirty, merged}, u"merged · 3 uncommitted · 2 unpushed"},
        {{dirty, request(State::merged)}, u"PR merged · 3 uncommitted · 2 unpushed"},
        {{dirty, request(State::closed)}, u"PR closed · 3 uncommitted · 2 unpushed"},
        {{merged, request(State::merged), edited}, u"merged · clean · open in vim"},
        {{request(State::merged), idle(50'000)}, u"PR #12 merged · clean"},
        {{request(State::closed)}, u"PR #12 closed, not merged"},
        {{request(State::open), idle(43'199)}, u"not merged"},
        {{idle(43'200)}, u"stale · no commits 30d"},
        {{idle(44'639)}, u"stale · no commits 30d"},
        {{main, merged, request(State::merged), idle(500'000)}, u"primary checkout"},
    };
    for (const auto &[steps, text] : cases) {
        Line line;
        for (const Step &step : steps)
            step(line);
        EXPECT_EQ(line.model().statusText, text.toString());
    }
}

TEST(WorktreeRowModel, SpeaksOfASquashMergeOnlyForAMergedPullRequestThatGitCannotSee)
{
    Line line;
    const auto secondLine = [&] { return line.model().helpText.section(u'\n', 1); };
    line.pullRequest(State::closed);
    EXPECT_EQ(secondLine(), u"GitHub: %1."_s.arg(line.storage.pullRequest->label()));
    line.pullRequest(State::merged);
    EXPECT_TRUE(secondLine().startsWith(u"GitHub: PR #12 merged. Git can't see this branch"));
    line.merge();
    EXPECT_EQ(secondLine(), u"GitHub: PR #12 merged."_s);
}

TEST(WorktreeRowModel, ExplainsWhoWorksInTheFolderAndWhatChangedThere)
{
    Line line;
    EXPECT_EQ(worktreeRowModel(line.row, std::nullopt, nullptr, std::nullopt).helpText, line.row.gitStatusLine());

    for (int pid = 1; const QString &name : u"vite node node node a b c z"_s.split(u' '))
        line.storage.inUseBy.append({pid++, name});
    line.storage.modifiedCount = 0;
    line.storage.untrackedCount = 1;
    EXPECT_EQ(line.model().helpText.section(u'\n', 1),
              u"In use: node ×3, a, b, c, vite working in this folder.\n0 modified, 1 untracked file."_s);
}

TEST(WorktreeRowModel, TellsCacheFoldersApartFromUntrackedWorkAsTheStatusLineDoes)
{
    using Kind = DirtyEntry::Kind;
    const DirtyEntry venv{u".venv/"_s, Kind::untracked, true};
    const DirtyEntry notes{u"notes.txt"_s, Kind::untracked};
    const DirtyEntry edited{u"app.py"_s, Kind::modified};
    const QList<std::pair<QList<DirtyEntry>, QString>> cases{
        {{}, QString()},
        {{notes}, u"0 modified, 1 untracked file."_s},
        {{venv}, u"1 untracked cache folder (.venv/), not counted as work."_s},
        {{edited, notes, venv, {u"web/node_modules/"_s, Kind::untracked, true}},
         u"1 modified, 1 untracked file. 2 untracked cache folders (.venv/, web/node_modules/), not counted as work."_s},
    };
    for (const auto &[entries, files] : cases) {
        Line line;
        line.git().dirtyEntries = entries;
        line.git().dirtyFileCount = int(std::ranges::count(entries, false, &DirtyEntry::isFurniture));
        line.git().isDirty = line.git().dirtyFileCount > 0;
        line.storage.modifiedCount = std::ranges::count(entries, Kind::modified, &DirtyEntry::kind);
        line.storage.untrackedCount = std::ranges::count(entries, Kind::untracked, &DirtyEntry::kind);
        const QStringList help = line.model().helpText.split(u'\n');
        EXPECT_EQ(help.value(1), files);
        EXPECT_EQ(help.first().startsWith(u"clean"), line.git().dirtyFileCount == 0) << qPrintable(help.first());
    }
}

TEST(WorktreeRowModel, ShowsDistanceAgeAndHeat)
{
    Line line;
    line.leaveWork();
    line.git().behindCommitCount = 5;
    EXPECT_EQ(line.model().syncText, u"↑2 ↓5"_s);
    line.git().isMainCheckout = true;
    EXPECT_EQ(line.model().syncText, QString());

    line.idle(59s);
    EXPECT_EQ(line.model().activityText, u"now"_s);
    line.idle(60s);
    EXPECT_EQ(line.model().activityText, u"1m ago"_s);
    line.git().lastActivity.reset();
    EXPECT_EQ(line.model().activityText, u"-"_s);

    const auto sizeText = [&](std::optional<quint64> bytes) {
        return worktreeRowModel(line.row, bytes, &line.storage, std::nullopt).sizeText;
    };
    EXPECT_EQ(sizeText(std::nullopt), u"-"_s);
    EXPECT_EQ(sizeText(0), u"0 MB"_s);
    EXPECT_EQ(sizeText(40 << 10), u"under 1 MB"_s);
    EXPECT_EQ(sizeText(3 << 20), u"3 MB"_s);

    ProcessListener &server = line.serve();
    server.state = u"T"_s;
    EXPECT_EQ(line.model().dot, (DotStyle{.fill = DS::white(0.35)}));
    server.state = u"R"_s;
    server.cpuPercent = line.row.settings.highCPUThreshold;
    EXPECT_EQ(line.model().dot, (DotStyle{.fill = DS::rRed, .glows = true}));
}

} // namespace
