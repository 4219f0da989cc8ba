#include "disk/insight/DiskInsightScanner.h"

#include "base/Lists.h"
#include "base/Locked.h"
#include "disk/insight/ReportFile.h"
#include "kit/Child.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"
#include "kit/Workspace.h"
#include "platform/FileStatus.h"
#include "scan/SnapshotScanner.h"

#include <QDir>

#include <unistd.h>

using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr quint64 megabyte = 1 << 20;

class DiskInsightScan : public testing::Test
{
protected:
    DiskInsightReport scan(const Host &host, const QHash<QString, quint64> &knownSizes = {},
                           const QStringList &knownMounts = {}) const
    {
        const auto projects = SnapshotScanner(linuxHost()).scanResult(workspace.settings()).projects;
        return DiskInsightScanner::scan(host,
                                        {.projects = projects,
                                         .knownSizes = knownSizes,
                                         .knownMounts = knownMounts,
                                         .now = QDateTime::currentDateTimeUtc(),
                                         .trashRefusal = [](const QString &) { return std::nullopt; }});
    }

    const Workspace workspace;
};

} // namespace

TEST_F(DiskInsightScan, MeasuresWorktreesAndFindsWhoWorksInThem)
{
    REQUIRE_OWN_PROCESSES();
    const auto shop = workspace.repository(u"shop"_s);
    const auto done = shop.mergedWorktree(u"done"_s);
    const auto busy = shop.mergedWorktree(u"busy"_s, shop.path + u"/inner"_s);
    QDir(shop.worktree(u"gone"_s).path).removeRecursively();
    const Child server(u"node"_s, busy.path, {u"orphan"_s});
    const Child reader(u"less"_s, Sandbox::home(), {u"orphan"_s, done.path});
    const Volume drive(shop.path + u"/drive"_s);
    writeFile(drive.path() + u"/large"_s, QByteArray(8 * megabyte, 'x'));

    const auto report = scan(linuxHost(), {{done.path, 900 * megabyte}}, {u"/known"_s, drive.path()});

    ASSERT_THAT(mapped(report.worktrees, &WorktreeStorage::path), ElementsAre(done.path, shop.path, busy.path));
    EXPECT_THAT(mapped(report.safeToRemove(), &WorktreeStorage::path), ElementsAre(done.path));
    EXPECT_EQ(report.safeToRemoveBytes(), 900 * megabyte);
    EXPECT_LT(report.worktreeAt(shop.path)->bytes.value(), 8 * megabyte);
    EXPECT_THAT(report.worktreeAt(shop.path)->inUseBy, IsEmpty());
    EXPECT_THAT(report.worktreeAt(busy.path)->inUseBy, ElementsAre(ProcessRef{server.pid(), u"node"_s}));
    EXPECT_THAT(report.skippedMounts, testing::UnorderedElementsAre(u"/known"_s, drive.path()));
    EXPECT_GE(report.capacityBytes.value(), report.freeBytes.value());
    EXPECT_THAT(report.notes, IsEmpty());
}

TEST_F(DiskInsightScan, NothingIsSafeWhileTheProcessesCannotBeRead)
{
    workspace.repository(u"shop"_s).mergedWorktree(u"done"_s);

    const auto report = scan(macHost({{{Tool::ps, {script(u"ps"_s, "exit 1")}}}}));

    EXPECT_EQ(report.worktrees.size(), 2);
    EXPECT_THAT(report.safeToRemove(), IsEmpty());
    EXPECT_THAT(report.notes, ElementsAre(Says("could not tell what is running there")));
}

TEST_F(DiskInsightScan, ListsTheLargePartsOfAgentTooling)
{
    const QString codex = Sandbox::home() + u"/.codex/"_s;
    const QString desktop = Sandbox::home() + u"/.config/Claude"_s;
    QHash<QString, quint64> sizes{
        {writeFile(codex + u"logs_2.sqlite"_s), 3 * megabyte},
        {writeFile(codex + u"logs_17.sqlite-wal"_s), 2 * megabyte},
        {writeFile(codex + u".hidden"_s), megabyte},
        {writeFile(codex + u"small"_s), megabyte - 1},
        {writeFile(Sandbox::home() + u"/.npm/small"_s), megabyte - 1},
    };
    for (int part = 0; part < 12; ++part)
        sizes.insert(writeFile(desktop + u'/' + QString::number(part)), megabyte);

    const auto tooling = scan(linuxHost(), sizes).tooling;

    ASSERT_THAT(mapped(tooling, &ToolingHolder::tool), ElementsAre(u"Claude Desktop"_s, u"Codex"_s));
    EXPECT_THAT(tooling[0], testing::FieldsAre(desktop, testing::_, 12 * megabyte, testing::SizeIs(8)));
    EXPECT_EQ(tooling[1].bytes, 7 * megabyte - 1);
    EXPECT_THAT(tooling[1].parts,
                ElementsAre(ToolingHolder::Part{u"logs_*.sqlite"_s, 5 * megabyte},
                            ToolingHolder::Part{u".hidden"_s, megabyte}));
}

TEST_F(DiskInsightScan, CallsSafeOnlyWhatTheChecksBeforeAMoveClear)
{
    const auto shop = workspace.repository(u"shop"_s);
    const auto done = shop.mergedWorktree(u"done"_s);
    const auto locked = shop.mergedWorktree(u"locked"_s);
    shop.mergedWorktree(u"dirty"_s).write(u"notes.txt"_s);
    DiskInsightScanner::Request request{.projects =
                                            SnapshotScanner(linuxHost()).scanResult(workspace.settings()).projects};
    EXPECT_THAT(DiskInsightScanner::scan(linuxHost(), request).safeToRemove(), IsEmpty());

    Locked<QStringList> asked;
    request.trashRefusal = [&](const QString &path) -> std::optional<QString> {
        asked.with([&](QStringList &paths) { paths << path; });
        return path == locked.path ? std::optional(u"It is locked in Git."_s) : std::nullopt;
    };
    const auto report = DiskInsightScanner::scan(linuxHost(), request);

    EXPECT_THAT(mapped(report.safeToRemove(), &WorktreeStorage::path), ElementsAre(done.path));
    EXPECT_EQ(report.worktreeAt(locked.path)->keptBecause, u"It is locked in Git."_s);
    EXPECT_THAT(asked.value(), testing::UnorderedElementsAre(done.path, locked.path));
}

TEST_F(DiskInsightScan, AddsUpWhatRemovingSeveralWorktreesWouldFree)
{
    const auto shop = workspace.repository(u"shop"_s);
    writeFile(shop.path + u"/.git/info/exclude"_s, "node_modules/\n");
    // A package store outside the worktrees, linked into each, as pnpm does, and a file linked from one to another.
    const QString stored =
        writeFile(Sandbox::home() + u"/.local/share/pnpm/store/v3/left-pad"_s, QByteArray(3 * megabyte, 's'));
    QList<Checkout> trees;
    for (const QString &branch : {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}) {
        const auto tree = trees.emplaceBack(shop.mergedWorktree(branch));
        writeFile(tree.path + u"/node_modules/own.js"_s, QByteArray(megabyte, 'o'));
        QDir().mkpath(tree.path + u"/node_modules/.pnpm"_s);
        ASSERT_EQ(::link(qPrintable(stored), qPrintable(tree.path + u"/node_modules/.pnpm/left-pad"_s)), 0);
    }
    const QString built = writeFile(trees[0].path + u"/node_modules/built.js"_s, QByteArray(2 * megabyte, 'b'));
    ASSERT_EQ(::link(qPrintable(built), qPrintable(trees[1].path + u"/node_modules/built.js"_s)), 0);

    const auto report = scan(linuxHost());
    for (const Checkout &tree : trees)
        ASSERT_TRUE(report.worktreeAt(tree.path) && report.worktreeAt(tree.path)->bytes) << tree.path;
    ASSERT_TRUE(fileStatus(stored));

    const auto onDisk = [](const QString &path) { return fileStatus(path).value().bytesOnDisk; };
    const auto entries = [&](const QList<qsizetype> &positions) {
        QList<WorktreeStorage> some;
        for (const qsizetype position : positions)
            some << *report.worktreeAt(trees[position].path);
        return some;
    };
    const auto sizes = [&](const QList<qsizetype> &positions) {
        return summed(entries(positions), [](const WorktreeStorage &worktree) { return worktree.bytes.value(); });
    };
    // Each size counts every file that the worktree shows, but the store keeps its file whatever goes.
    EXPECT_GT(report.worktreeAt(trees[0].path)->bytes, onDisk(stored) + onDisk(built));
    const QList<qsizetype> all{0, 1, 2, 3, 4};
    EXPECT_EQ(report.safeToRemove().size(), 5);
    EXPECT_EQ(report.safeToRemoveBytes(), sizes(all) - 5 * onDisk(stored) - onDisk(built));
    EXPECT_EQ(totalBytes(entries({0, 1})), sizes({0, 1}) - 2 * onDisk(stored) - onDisk(built));
    EXPECT_EQ(totalBytes(entries({0})), sizes({0}) - onDisk(stored) - onDisk(built));
    EXPECT_EQ(totalBytes(entries({2})), sizes({2}) - onDisk(stored));
    saveReport(report, Sandbox::home() + u"/support"_s);
    EXPECT_EQ(loadReport(Sandbox::home() + u"/support"_s).value().safeToRemoveBytes(), report.safeToRemoveBytes());
}
