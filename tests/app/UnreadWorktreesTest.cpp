#include "base/Paths.h"
#include "disk/insight/ReportFile.h"
#include "kit/Child.h"
#include "kit/TestFiles.h"
#include "kit/WithoutPrivileges.h"
#include "kit/Workspace.h"
#include "model/WorkspaceRow.h"
#include "server/Tools.h"
#include "ui/worktrees/WorktreeRowModel.h"

#include <QJsonArray>

#include <sys/stat.h>

namespace {

using namespace testing;

/// The worktrees of the agent's answer, by path.
QHash<QString, QJsonObject> byPath(const QJsonValue &worktrees)
{
    QHash<QString, QJsonObject> entries;
    for (const QJsonValue &entry : worktrees.toArray())
        entries.insert(entry[u"path"].toString(), entry.toObject());
    return entries;
}

/// What Git could not read, seen by the agent's tools and by the Worktrees page through the same scan of the same
/// repositories.
class UnreadWorktrees : public testing::Test
{
protected:
    void SetUp() override
    {
        writeFile(host.places.support + u"/settings.json"_s, workspace.settings().encode());
        dirty.write(u"notes.txt"_s);
        shut.write(u"private/notes.txt"_s);
        ASSERT_EQ(::chmod(QFile::encodeName(shut.path + u"/private"_s).constData(), 0), 0);
    }

    void TearDown() override { ::chmod(QFile::encodeName(shut.path + u"/private"_s).constData(), 0700); }

    /// The answers of both tools, and the page's line of each worktree, from one look at the machine. An ordinary user
    /// cannot read a folder without permissions, but cannot see into the processes of the test either.
    void look(bool asRoot)
    {
        const MCPServer::Probe probe = MCPServer::Probe::live(host);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const auto answers = [&] {
            return std::tuple{probe.scan(), MCPServer::disk({.includeAll = true, .refresh = true}, probe, now),
                              MCPServer::running({.includeIdle = true}, probe)};
        };
        std::tie(snapshot, disk, running) = asRoot ? answers() : asOrdinaryUser(answers);
        described = byPath(disk[u"worktrees"][u"all"]);
        const QJsonArray projects = running[u"projects"].toArray();
        ASSERT_EQ(projects.size(), 1);
        listed = byPath(projects[0][u"worktrees"]);

        // The page reads the report that the desktop application loads.
        const auto report = loadReport(host.places.support);
        ASSERT_TRUE(report);
        // The checks of the move keep none that the page would clean: the one it cleans the agent calls safe too.
        for (const WorkspaceRow &row : workspaceRows(snapshot, workspace.settings(), now)) {
            const WorktreeStorage *storage = report->worktreeAt(row.path());
            rows.insert(row.path(), row);
            lines.insert(row.path(),
                         worktreeRowModel(row, storage ? storage->bytes : std::nullopt, storage, std::nullopt));
        }
    }

    /// What the agent's disk tool calls safe to remove.
    QStringList safeForTheAgent() const { return byPath(disk[u"worktrees"][u"safeToRemove"][u"worktrees"]).keys(); }

    void expectUnknownEverywhere(const Checkout &tree, const char *reason)
    {
        SCOPED_TRACE(reason);
        const QJsonObject &told = described[tree.path];
        EXPECT_FALSE(told[u"safeToRemove"].toBool());
        EXPECT_TRUE(told[u"modifiedFiles"].isNull());
        EXPECT_TRUE(told[u"untrackedFiles"].isNull());
        EXPECT_FALSE(rows[tree.path].cleanup().canClean);
        EXPECT_THAT(lines[tree.path].statusText, Says("Git state unknown, treated as unsafe"));
        EXPECT_THAT(lines[tree.path].helpText, Says(reason));
    }

    const Host host = linuxHost();
    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const Checkout clean = shop.mergedWorktree(u"clean"_s, workspace.root + u"/wt-\ufffd"_s);
    const Checkout dirty = shop.movedWorktree(shop.mergedWorktree(u"dirty"_s), "wt-\xff");
    const Checkout shut = shop.mergedWorktree(u"shut"_s);

    SnapshotScanResult snapshot;
    QJsonObject disk;
    QJsonObject running;
    QHash<QString, QJsonObject> described;
    QHash<QString, QJsonObject> listed;
    QHash<QString, WorkspaceRow> rows;
    QHash<QString, WorktreeRowModel> lines;
};

TEST_F(UnreadWorktrees, AFolderWhoseNameIsNotTextIsNeverTakenForTheOneOfTheRepairedName)
{
    const Child server(u"node"_s, dirty.path, {u"listen"_s});
    look(true);

    EXPECT_THAT(described.keys(), UnorderedElementsAre(shop.path, clean.path, dirty.path, shut.path));
    EXPECT_THAT(rows.keys(), UnorderedElementsAre(shop.path, clean.path, dirty.path, shut.path));
    EXPECT_THAT(safeForTheAgent(), ElementsAre(clean.path));
    EXPECT_TRUE(rows[clean.path].cleanup().canClean);
    EXPECT_EQ(lines[clean.path].statusText, u"merged · clean"_s);
    expectUnknownEverywhere(dirty, "not valid UTF-8");

    // Its size would be that of the other folder, and so would be the processes that work in it.
    EXPECT_TRUE(described[dirty.path][u"sizeMB"].isNull());
    EXPECT_TRUE(readablePath(dirty.path).endsWith(u"/wt-\\xFF"));
    EXPECT_THAT(disk[u"notes"].toArray().toVariantList(),
                Contains(Property(&QVariant::toString, Says(readablePath(dirty.path)))));
    EXPECT_THAT(listed[dirty.path][u"note"].toString(), Says("not valid UTF-8"));
    EXPECT_EQ(listed[dirty.path][u"processes"][0][u"pid"].toInt(), server.pid());
    EXPECT_THAT(listed[clean.path][u"processes"].toArray(), IsEmpty());
    EXPECT_FALSE(listed[clean.path].contains(u"note"));
}

TEST_F(UnreadWorktrees, WhatGitCouldNotReadIsUnknownToTheAgentAndOnThePage)
{
    look(false);

    EXPECT_THAT(safeForTheAgent(), ElementsAre(clean.path));
    expectUnknownEverywhere(shut, "could not open directory 'private/'");
    expectUnknownEverywhere(dirty, "not valid UTF-8");
}

} // namespace
