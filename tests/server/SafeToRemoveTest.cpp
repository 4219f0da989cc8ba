#include "JsonMatchers.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "cleanup/CleanupBlockers.h"
#include "cleanup/CleanupExecutor.h"
#include "cleanup/CleanupTriage.h"
#include "cleanup/TrashVerdict.h"
#include "kit/Child.h"
#include "kit/DockerEngine.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"
#include "kit/Workspace.h"
#include "scan/SnapshotScanner.h"
#include "server/Tools.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <memory>

namespace {

/// One way in which a merged worktree that Git calls clean still holds something that its removal would lose.
struct Hazard {
    QString branch;
    /// Makes the worktree and the danger in it, and gives what has to last while it is looked at.
    std::function<std::shared_ptr<void>(const Checkout &tree, AppSettings &settings)> make;
    /// Part of the sentence with which the window keeps it, or empty when both would move it.
    QString refusal;
    /// Where the worktree lies, when not beside the repository.
    QString folder;
};

/// Runs another version control's program in the folder, which it makes, and expects it to succeed.
void runIn(const QString &folder, const QString &program, const QStringList &arguments)
{
    QDir().mkpath(folder);
    const ShellOptions options{
        .environment = {{u"USER"_s, u"ada"_s}, {u"BRZ_EMAIL"_s, u"Ada <ada@example.com>"_s}},
        .currentDirectory = folder,
    };
    const auto result = Shell::run(QStandardPaths::findExecutable(program), arguments, 120s, options);
    EXPECT_TRUE(Shell::outputOf(result)) << program << ' ' << arguments.join(u' ') << ": "
                                         << (result ? QString::fromUtf8(result->standardError)
                                                    : result.error().message);
}

/// Commits a file in a new repository of that program at the folder.
void commitIn(const QString &folder, const QString &program)
{
    if (program == u"fossil") {
        runIn(parentPath(folder), program, {u"init"_s, folder + u".fossil"_s});
        runIn(folder, program, {u"open"_s, folder + u".fossil"_s});
    } else {
        runIn(folder, program, {u"init"_s});
    }
    writeFile(folder + u"/only-copy.txt"_s, "mine\n");
    runIn(folder, program, {u"add"_s, u"only-copy.txt"_s});
    runIn(folder, program, {u"commit"_s, u"-m"_s, u"Kept nowhere else"_s});
}

/// A server that works in a folder seen through a bind mount. It ends before the mount goes.
struct ListensInAMount {
    ListensInAMount(const QString &at, const QString &boundFolder, const QString &below)
        : volume(at, boundFolder), server(u"node"_s, at + below, {u"listen"_s})
    {
    }

    Volume volume;
    Child server;
};

/// A process that works in a folder seen through a bind mount and listens nowhere. It ends before the mount goes.
struct WorksInAMount {
    WorksInAMount(const QString &at, const QString &boundFolder, const QString &below)
        : volume(at, boundFolder), worker(u"editor"_s, at + below, {u"orphan"_s})
    {
    }
    /// The same in an overlay of the layers.
    WorksInAMount(const QString &at, const Volume::Layers &layers, const QString &below)
        : volume(at, layers), worker(u"editor"_s, at + below, {u"orphan"_s})
    {
    }

    Volume volume;
    Child worker;
};

/// A folder of every worktree of a monorepo, which a sandbox may be given alone.
constexpr QLatin1String package("/packages/web");

/// Gives the repository that package, merged, before its worktrees are made.
void holdAPackage(const Repository &repository)
{
    repository.commit(QString(package).mid(1) + u"/index.js"_s);
    repository.git({u"push"_s, u"origin"_s, u"main"_s});
}

/// Smart Scan's plan leaves out each worktree that the checks of the move keep, with the window's sentence.
void expectPlanKeeps(const Host &host, const AppSettings &settings, const QHash<QString, Checkout> &trees,
                     const QList<Hazard> &hazards)
{
    const auto snapshot = SnapshotScanner(host).scanResult(settings);
    const auto refusal = trashRefusals(host, workspaceRows(snapshot, settings, QDateTime::currentDateTimeUtc()));
    for (const Hazard &hazard : hazards) {
        SCOPED_TRACE(hazard.branch.toStdString());
        const auto kept = refusal(trees.value(hazard.branch).path);
        if (hazard.refusal.isEmpty())
            EXPECT_EQ(kept, std::nullopt);
        else
            EXPECT_THAT(kept.value_or(QString()), Says(hazard.refusal));
    }
}

/// The agent's disk tool and the window, asked about the same real worktrees.
class SafeToRemove : public testing::Test
{
protected:
    void ignoreInEveryWorktree(const QByteArray &pattern) const
    {
        const QString exclude = shop.path + u"/.git/info/exclude"_s;
        writeFile(exclude, readFile(exclude).value_or("") + pattern + '\n');
    }

    /// Makes the worktrees, then asks the tool with a fresh scan. Gives each worktree's entry by branch.
    QHash<QString, QJsonObject> toolSays(const QList<Hazard> &hazards)
    {
        for (const Hazard &hazard : hazards) {
            const auto tree = shop.mergedWorktree(hazard.branch, hazard.folder);
            trees.insert(hazard.branch, tree);
            keepAlive << hazard.make(tree, settings);
        }
        trees.insert(u"done"_s, shop.mergedWorktree(u"done"_s));
        writeFile(host.places.support + u"/settings.json"_s, settings.encode());

        told = MCPServer::disk({.includeAll = true, .refresh = true}, MCPServer::Probe::live(host),
                               QDateTime::currentDateTimeUtc());
        QHash<QString, QJsonObject> entries;
        for (const QJsonValue &entry : told[u"worktrees"][u"all"].toArray())
            entries.insert(entry[u"branch"].toString(), entry.toObject());
        return entries;
    }

    /// What the window does: it offers the move only for what its verdict calls safe, and the move checks again.
    MassActionStatus windowRemoves(const QString &branch) const
    {
        const auto snapshot = SnapshotScanner(host).scanResult(settings);
        const auto triage =
            CleanupTriage::make(workspaceRows(snapshot, settings, QDateTime::currentDateTimeUtc()), settings);
        const Checkout &tree = trees[branch];
        const WorkspaceRow *const row = findBy(triage.safe, &WorkspaceRow::path, tree.path);
        if (!row) {
            const auto rows = workspaceRows(snapshot, settings, QDateTime::currentDateTimeUtc());
            const WorkspaceRow &unsafe = *findBy(rows, &WorkspaceRow::path, tree.path);
            const auto failed =
                filtered(unsafe.cleanup().checks, [](const CleanupCheck &check) { return check.ok != true; });
            const auto ignored = worktreeIgnoreReason(tree.path, settings);
            return MassActionStatus::failure(ignored ? *ignored : mapped(failed, &CleanupCheck::text).join(u" · "));
        }
        const MassAction::RemoveWorktree removal{row->project.id(), tree.path, tree.head()};
        return execute(host, MassActionItem::single(removal, u"Remove"_s), snapshot, settings.diskProtectedPaths);
    }

    /// The tool, Smart Scan's plan and the window's move agree on each worktree.
    void expectBothKeep(const QHash<QString, QJsonObject> &entries, const QList<Hazard> &hazards)
    {
        expectPlanKeeps(host, settings, trees, hazards);
        const auto isSafe = [](const Hazard &hazard) { return hazard.refusal.isEmpty(); };
        if (std::ranges::none_of(hazards, isSafe))
            EXPECT_THAT(told, Has(R"({"worktrees":{"safeToRemove":{"count":1,"worktrees":[{"branch":"done"}]}}})"));
        EXPECT_EQ(told[u"worktrees"][u"safeToRemove"][u"count"].toInt(), 1 + std::ranges::count_if(hazards, isSafe));
        for (const Hazard &hazard : filtered(hazards, isSafe)) {
            SCOPED_TRACE(hazard.branch.toStdString());
            EXPECT_THAT(entries[hazard.branch], Has(R"({"safeToRemove":true})"));
            EXPECT_TRUE(windowRemoves(hazard.branch).isSuccess());
        }
        for (const Hazard &hazard : filtered(hazards, std::not_fn(isSafe))) {
            SCOPED_TRACE(hazard.branch.toStdString());
            EXPECT_THAT(entries[hazard.branch], Has(R"({"safeToRemove":false,"modifiedFiles":0,"untrackedFiles":0,
                "unpushedCommits":0,"merged":"merged into origin/main"})"));
            EXPECT_THAT(entries[hazard.branch][u"keptBecause"].toString(), Says(hazard.refusal));
            // It names the path that Git records, also where a link has taken the folder's place.
            EXPECT_EQ(entries[hazard.branch][u"path"].toString(), trees[hazard.branch].path);
            const MassActionStatus removed = windowRemoves(hazard.branch);
            EXPECT_TRUE(removed.isFailure());
            EXPECT_THAT(removed.text, Says(hazard.refusal));
            // It refuses before the move: a folder put back from the Trash was moved under whoever uses it.
            EXPECT_FALSE(removed.text.contains(u"put back"_s)) << removed.text;
            EXPECT_TRUE(trees[hazard.branch].exists());
        }
        EXPECT_THAT(entries[u"done"_s], Has(R"({"safeToRemove":true})"));
        EXPECT_TRUE(windowRemoves(u"done"_s).isSuccess());
    }

    const Host host = linuxHost();
    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    AppSettings settings = workspace.settings();
    QHash<QString, Checkout> trees;
    QList<std::shared_ptr<void>> keepAlive;
    QJsonObject told;
};

} // namespace

TEST_F(SafeToRemove, OnlyWhatTheWindowWouldMoveToTheTrash)
{
    ignoreInEveryWorktree("/.tessarune-keep");
    ignoreInEveryWorktree("/ignored/");
    const auto library = workspace.repository(u"library"_s);
    const QStringList submodule{u"-c"_s, u"protocol.file.allow=always"_s, u"submodule"_s};
    shop.git(submodule + QStringList{u"add"_s, library.path, u"third/library"_s});
    shop.commit(u"README.md"_s, "with a library");
    shop.git({u"push"_s, u"origin"_s, u"main"_s});

    const auto overlooked = [](const QString &mark) {
        return [mark](const Checkout &tree, AppSettings &) {
            tree.git({u"update-index"_s, mark, u"README.md"_s});
            tree.write(u"README.md"_s, "an edit that no commit holds\n");
            return nullptr;
        };
    };
    const QList<Hazard> hazards{
        {u"locked"_s,
         [&](const Checkout &tree, AppSettings &) {
             shop.git({u"worktree"_s, u"lock"_s, tree.path});
             return nullptr;
         },
         u"locked in Git"_s},
        {u"marked"_s,
         [](const Checkout &tree, AppSettings &) {
             tree.write(u".tessarune-keep"_s, "");
             return nullptr;
         },
         u".tessarune-keep"_s},
        {u"below-a-marker"_s,
         [](const Checkout &, AppSettings &) {
             writeFile(Sandbox::home() + u"/kept/.tessarune-keep"_s, "");
             return nullptr;
         },
         u".tessarune-keep"_s, Sandbox::home() + u"/kept/tree"_s},
        {u"never-clean"_s,
         [](const Checkout &tree, AppSettings &settings) {
             settings.diskProtectedPaths << tree.path;
             return nullptr;
         },
         u"never be cleaned"_s},
        {u"ignored-suggestion"_s,
         [](const Checkout &tree, AppSettings &settings) {
             settings.ignoredCleanupTargets << tree.path;
             return nullptr;
         },
         u"suggestion is ignored"_s},
        {u"reflog-only"_s,
         [](const Checkout &tree, AppSettings &) {
             tree.git({u"checkout"_s, u"--detach"_s});
             tree.commit(u"experiment.txt"_s);
             tree.git({u"checkout"_s, u"reflog-only"_s});
             return nullptr;
         },
         u"on no branch"_s},
        {u"unpushed-submodule"_s,
         [&](const Checkout &tree, AppSettings &) {
             tree.git(submodule + QStringList{u"update"_s, u"--init"_s});
             // A commit made on the detached HEAD that submodules have, then left: only the reflog holds it.
             const Checkout inner{tree.path + u"/third/library"_s};
             inner.commit(u"fix.txt"_s);
             inner.git({u"checkout"_s, u"-"_s});
             return nullptr;
         },
         u"submodule library has unpushed commits"_s},
        {u"holds-a-worktree"_s,
         [&](const Checkout &tree, AppSettings &) {
             shop.worktree(u"inner"_s, tree.path + u"/ignored/inner"_s).commit(u"draft.txt"_s);
             return nullptr;
         },
         u"is inside it"_s},
        {u"skip-worktree"_s, overlooked(u"--skip-worktree"_s), u"holds a change that Git was told to overlook"_s},
        {u"assume-unchanged"_s, overlooked(u"--assume-unchanged"_s), u"holds a change that Git was told to overlook"_s},
        {u"merging"_s,
         [](const Checkout &tree, AppSettings &) {
             // A merge that changes no file, stopped before its commit.
             const QString same = tree.git({u"commit-tree"_s, u"HEAD^{tree}"_s, u"-p"_s, u"HEAD"_s, u"-m"_s, u"x"_s});
             tree.git({u"merge"_s, u"--no-ff"_s, u"--no-commit"_s, same});
             return nullptr;
         },
         u"A merge is half done in it"_s},
        {u"bisecting"_s,
         [](const Checkout &tree, AppSettings &) {
             tree.git({u"bisect"_s, u"start"_s});
             return nullptr;
         },
         u"A bisect is half done in it"_s},
        {u"linked"_s,
         [](const Checkout &tree, AppSettings &) {
             EXPECT_TRUE(QFile::rename(tree.path, tree.path + u"-real"_s));
             EXPECT_TRUE(QFile::link(tree.path + u"-real"_s, tree.path));
             return nullptr;
         },
         u"The path Git records for it is a link to"_s},
        {u"holds-a-project"_s,
         [](const Checkout &tree, AppSettings &) {
             const Checkout project{tree.path + u"/ignored/scratch"_s};
             QDir().mkpath(project.path);
             project.git({u"init"_s, u"--template="_s});
             project.commit(u"only-copy.txt"_s);
             return nullptr;
         },
         u"is inside it"_s},
        // An untracked cache folder is no work, and it goes with the worktree.
        {u"with-a-cache"_s,
         [](const Checkout &tree, AppSettings &) {
             tree.write(u".venv/bin/python"_s);
             return nullptr;
         },
         {}},
    };

    const auto entries = toolSays(hazards);
    EXPECT_THAT(entries[u"with-a-cache"_s], Has(R"({"untrackedFiles":1,"untrackedCacheFolders":1})"));
    expectBothKeep(entries, hazards);
}

TEST_F(SafeToRemove, NotWithAVolumeMountedInside)
{
    REQUIRE_OWN_PROCESSES();
    ignoreInEveryWorktree("/ignored/");
    const auto mountAt = [](const QString &relativePath) {
        return [relativePath](const Checkout &tree, AppSettings &) {
            return std::shared_ptr<void>(std::make_shared<Volume>(tree.path + u'/' + relativePath));
        };
    };
    const QList<Hazard> hazards{
        {u"mounted"_s, mountAt(u"data"_s), u"Another volume is mounted inside it"_s},
        {u"mounted-under-ignored"_s, mountAt(u"ignored/cache/data"_s), u"Another volume is mounted inside it"_s},
        {u"mount-point"_s,
         [](const Checkout &tree, AppSettings &) {
             return std::shared_ptr<void>(std::make_shared<Volume>(tree.path, tree.path));
         },
         u"Its folder is a mount point"_s},
        {u"bound-over-a-file"_s,
         [](const Checkout &tree, AppSettings &) {
             const QString file = tree.write(u"ignored/settings.local"_s, "");
             const QString outside = writeFile(Sandbox::home() + u"/only-copy.txt"_s, "mine");
             return std::shared_ptr<void>(std::make_shared<Volume>(file, outside));
         },
         u"Another volume is mounted inside it"_s},
    };

    expectBothKeep(toolSays(hazards), hazards);
}

TEST_F(SafeToRemove, NotWithAnotherVersionControlsRepositoryInside)
{
    for (const QString &program : {u"fossil"_s, u"brz"_s}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program.toStdString() << " is not installed";
    }
    ignoreInEveryWorktree("/ignored/");
    const auto checkIn = [](const QString &program) {
        return [program](const Checkout &tree, AppSettings &) {
            commitIn(tree.path + u"/ignored/build/notes"_s, program);
            return nullptr;
        };
    };
    const QList<Hazard> hazards{
        {u"fossil"_s, checkIn(u"fossil"_s), u"Another worktree or project is inside it"_s},
        {u"bazaar"_s, checkIn(u"brz"_s), u"Another worktree or project is inside it"_s},
        {u"fossil-repository"_s,
         [](const Checkout &tree, AppSettings &) {
             // Only the repository, which a checkout elsewhere opens.
             const QString checkout = Sandbox::home() + u"/fossil-checkout"_s;
             commitIn(checkout, u"fossil"_s);
             QDir().mkpath(tree.path + u"/ignored"_s);
             EXPECT_TRUE(QFile::rename(checkout + u".fossil"_s, tree.path + u"/ignored/notes.fossil"_s));
             return nullptr;
         },
         u"A Fossil repository is inside it"_s},
    };

    expectBothKeep(toolSays(hazards), hazards);
}

TEST_F(SafeToRemove, NotWhileAContainerRunsOrPausesWithItMounted)
{
    REQUIRE_OWN_PROCESSES();
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    const auto mountedBy = [&](bool paused) {
        return [&engine, paused](const Checkout &tree, AppSettings &) {
            const QString id = engine.run({.name = lastPathComponent(tree.path), .mounts = {tree.path}});
            if (paused)
                engine.docker({u"pause"_s, id});
            return nullptr;
        };
    };
    const QList<Hazard> hazards{
        {u"served"_s, mountedBy(false), u"running there"_s},
        {u"paused"_s, mountedBy(true), u"paused there"_s},
    };

    expectBothKeep(toolSays(hazards), hazards);
}

TEST_F(SafeToRemove, NotWhileAProcessWorksInItThroughAnotherPath)
{
    REQUIRE_OWN_PROCESSES();
    const QList<Hazard> hazards{
        {u"bound"_s,
         [](const Checkout &tree, AppSettings &) {
             return std::make_shared<ListensInAMount>(Sandbox::home() + u"/elsewhere"_s, tree.path, QString());
         },
         u"running there"_s},
        {u"bound-above"_s,
         [&](const Checkout &tree, AppSettings &) {
             return std::make_shared<ListensInAMount>(Sandbox::home() + u"/again"_s, workspace.root,
                                                      u'/' + lastPathComponent(tree.path));
         },
         u"running there"_s},
        // No scan lists a process that listens nowhere: the checks of the move find it.
        {u"bound-quietly"_s,
         [](const Checkout &tree, AppSettings &) {
             return std::make_shared<WorksInAMount>(Sandbox::home() + u"/quiet"_s, tree.path, QString());
         },
         u"editor works in it"_s},
        {u"bound-above-quietly"_s,
         [&](const Checkout &tree, AppSettings &) {
             return std::make_shared<WorksInAMount>(Sandbox::home() + u"/quiet-above"_s, workspace.root,
                                                    u'/' + lastPathComponent(tree.path));
         },
         u"editor works in it"_s},
        // Only a folder inside it is bound, as for a tool given one package.
        {u"bound-package"_s,
         [](const Checkout &tree, AppSettings &) {
             return std::make_shared<ListensInAMount>(Sandbox::home() + u"/web"_s, tree.path + package, QString());
         },
         u"running there"_s},
        {u"bound-package-quietly"_s,
         [](const Checkout &tree, AppSettings &) {
             return std::make_shared<WorksInAMount>(Sandbox::home() + u"/quiet-web"_s, tree.path + package, QString());
         },
         u"editor works in it"_s},
        // A copy-on-write view of it, whose changes go elsewhere.
        {u"overlaid"_s,
         [](const Checkout &tree, AppSettings &) {
             const QString home = Sandbox::home();
             return std::make_shared<WorksInAMount>(
                 home + u"/view"_s, Volume::Layers{tree.path, home + u"/changes"_s, home + u"/notes"_s}, package);
         },
         u"editor works in it"_s},
        // A view of something else, whose changes land in a folder of it.
        {u"overlaid-changes"_s,
         [](const Checkout &tree, AppSettings &) {
             const QString home = Sandbox::home();
             return std::make_shared<WorksInAMount>(
                 home + u"/web-view"_s, Volume::Layers{home + u"/base"_s, tree.path + package, home + u"/web-notes"_s},
                 QString());
         },
         u"editor works in it"_s},
    };
    holdAPackage(shop);

    const auto entries = toolSays(hazards);
    expectBothKeep(entries, hazards);
}

TEST_F(SafeToRemove, NotWhileAContainerReachesItThroughAFolderAboveIt)
{
    REQUIRE_OWN_PROCESSES();
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    const auto in = [&](const QString &group, const QString &branch) {
        return workspace.root + u'/' + group + u'/' + branch;
    };
    const auto starts = [&](DockerEngine::Container container, bool paused = false) {
        return [&engine, container, paused](const Checkout &tree, AppSettings &) {
            DockerEngine::Container started = container;
            started.mounts = {parentPath(tree.path)};
            if (!started.composeProject.isEmpty())
                started.workingDirectory = tree.path;
            if (!started.workdir.isEmpty())
                started.workdir += lastPathComponent(tree.path);
            const QString id = engine.run(started);
            if (paused)
                engine.docker({u"pause"_s, id});
            return nullptr;
        };
    };
    const auto nothing = [](const Checkout &, AppSettings &) { return nullptr; };
    const QList<Hazard> hazards{
        // Paused, with no working folder: it may use any worktree in the folder.
        {u"reached"_s, starts({.name = u"everything"_s}, true),
         u"Container everything mounts a folder that holds this one"_s, in(u"held"_s, u"reached"_s)},
        {u"reached-too"_s, nothing, u"Container everything mounts a folder that holds this one"_s,
         in(u"held"_s, u"reached-too"_s)},
        // Compose's working folder names the one it uses.
        {u"chosen"_s, starts({.name = u"picker"_s, .composeProject = u"picker"_s}), u"running there"_s,
         in(u"compose"_s, u"chosen"_s)},
        {u"passed-over"_s, nothing, {}, in(u"compose"_s, u"passed-over"_s)},
        // So does its own working folder, through the mount.
        {u"mapped"_s, starts({.name = u"mapper"_s, .workdir = u"/mount0/"_s}),
         u"Container mapper mounts a folder that holds this one"_s, in(u"inside"_s, u"mapped"_s)},
        {u"mapped-past"_s, nothing, {}, in(u"inside"_s, u"mapped-past"_s)},
    };

    expectBothKeep(toolSays(hazards), hazards);
}

TEST_F(SafeToRemove, AWorktreeThatChangedSinceTheSavedReportIsNoLongerSafe)
{
    toolSays({{u"locked-later"_s, [](const Checkout &, AppSettings &) { return nullptr; }, {}}});
    EXPECT_THAT(told, Has(R"({"fromCache":false,"worktrees":{"safeToRemove":{"count":2}}})"));

    // The saved report's sizes stand, but what Git says and what the program would move are asked again.
    shop.git({u"worktree"_s, u"lock"_s, trees[u"locked-later"_s].path});
    trees[u"done"_s].write(u"notes.txt"_s, "started again");
    const QJsonObject cached =
        MCPServer::disk({.includeAll = true}, MCPServer::Probe::live(host), QDateTime::currentDateTimeUtc());

    EXPECT_THAT(cached, Has(R"({"fromCache":true,"worktrees":{"safeToRemove":{"count":0}}})"));
    QHash<QString, QJsonObject> entries;
    for (const QJsonValue &entry : cached[u"worktrees"][u"all"].toArray())
        entries.insert(entry[u"branch"].toString(), entry.toObject());
    EXPECT_THAT(entries[u"done"_s], Has(R"({"safeToRemove":false,"untrackedFiles":1})"));
    EXPECT_THAT(entries[u"locked-later"_s], Has(R"({"safeToRemove":false})"));
    EXPECT_THAT(entries[u"locked-later"_s][u"keptBecause"].toString(), Says(u"locked in Git"_s));
}

TEST_F(SafeToRemove, NotWithWorkHiddenInASubmodule)
{
    // Two deep: the shop holds the library, which holds the engine.
    const QStringList submodule{u"-c"_s, u"protocol.file.allow=always"_s, u"submodule"_s};
    const auto engine = workspace.repository(u"engine"_s);
    const auto library = workspace.repository(u"library"_s);
    library.git(submodule + QStringList{u"add"_s, engine.path, u"deps/engine"_s});
    library.commit(u"README.md"_s, "with an engine");
    library.git({u"push"_s, u"origin"_s, u"main"_s});
    shop.git(submodule + QStringList{u"add"_s, library.path, u"third/library"_s});
    shop.commit(u"README.md"_s, "with a library");
    shop.git({u"push"_s, u"origin"_s, u"main"_s});

    const auto inSubmodule = [&](const QString &folder, const std::function<void(const Checkout &)> &change) {
        return [=](const Checkout &tree, AppSettings &) {
            tree.git(submodule + QStringList{u"update"_s, u"--init"_s, u"--recursive"_s});
            change(Checkout{tree.path + u'/' + folder});
            return nullptr;
        };
    };
    const auto overlooked = [](const QString &mark) {
        return [mark](const Checkout &inner) {
            inner.git({u"update-index"_s, mark, u"README.md"_s});
            inner.write(u"README.md"_s, "an edit that no commit holds\n");
        };
    };
    const QList<Hazard> hazards{
        {u"sub-skip-worktree"_s, inSubmodule(u"third/library"_s, overlooked(u"--skip-worktree"_s)),
         u"Its file third/library/README.md holds a change that Git was told to overlook"_s},
        {u"sub-assume-unchanged"_s, inSubmodule(u"third/library"_s, overlooked(u"--assume-unchanged"_s)),
         u"Its file third/library/README.md holds a change that Git was told to overlook"_s},
        {u"nested-assume-unchanged"_s, inSubmodule(u"third/library/deps/engine"_s, overlooked(u"--assume-unchanged"_s)),
         u"Its file third/library/deps/engine/README.md holds a change that Git was told to overlook"_s},
        // The submodules' repositories lie in the worktree's record and go with it.
        {u"sub-stash"_s,
         inSubmodule(u"third/library"_s,
                     [](const Checkout &inner) {
                         inner.write(u"README.md"_s, "put aside\n");
                         inner.git({u"stash"_s});
                     }),
         u"Its submodule library has a stash"_s},
        {u"nested-branch"_s,
         inSubmodule(u"third/library/deps/engine"_s,
                     [](const Checkout &inner) {
                         inner.git({u"checkout"_s, u"-b"_s, u"idea"_s});
                         inner.commit(u"idea.txt"_s);
                         inner.git({u"checkout"_s, u"-"_s});
                     }),
         u"Its submodule engine has unpushed commits"_s},
        {u"sub-bisecting"_s,
         inSubmodule(u"third/library"_s, [](const Checkout &inner) { inner.git({u"bisect"_s, u"start"_s}); }),
         u"A bisect is half done in its submodule library"_s},
        // Checked out and overlooking an edit nowhere, it holds nothing.
        {u"sub-clean"_s, inSubmodule(u"third/library/deps/engine"_s, [](const Checkout &) {}), {}},
    };

    expectBothKeep(toolSays(hazards), hazards);
}

TEST_F(SafeToRemove, NotWithWorkThatGitsStatusDoesNotShow)
{
    for (const QString &program : {u"ci"_s, u"cvs"_s}) {
        if (QStandardPaths::findExecutable(program).isEmpty())
            GTEST_SKIP() << program.toStdString() << " is not installed";
    }
    ignoreInEveryWorktree("/ignored/");
    const auto checkInWithRcs = [](const QString &folder) {
        return [folder](const Checkout &tree, AppSettings &) {
            writeFile(tree.path + u'/' + folder + u"/only-copy.txt"_s, "mine\n");
            runIn(tree.path + u'/' + folder, u"ci"_s, {u"-u"_s, u"-t-notes"_s, u"-mKept"_s, u"only-copy.txt"_s});
            return nullptr;
        };
    };
    const auto markerFolder = [](const QString &name) {
        return [name](const Checkout &tree, AppSettings &) {
            writeFile(tree.path + u"/ignored/build/"_s + name + u"/history"_s, "kept nowhere else\n");
            return nullptr;
        };
    };
    // Commits a file with attributes of its own in the worktree, checks it out again as Git writes it, and merges and
    // pushes once more.
    const auto committed = [&](const Checkout &tree, const QString &branch, const QByteArray &attributes) {
        tree.write(branch + u"/.gitattributes"_s, attributes);
        tree.commit(branch + u"/notes.txt"_s, "one\ntwo\n");
        QFile::remove(tree.path + u'/' + branch + u"/notes.txt"_s);
        tree.git({u"checkout"_s, u"--"_s, branch + u"/notes.txt"_s});
        tree.git({u"update-index"_s, u"--skip-worktree"_s, branch + u"/notes.txt"_s});
        shop.git({u"merge"_s, u"--no-ff"_s, u"--no-edit"_s, branch});
        shop.git({u"push"_s, u"origin"_s, u"main"_s});
    };
    const QList<Hazard> hazards{
        {u"notes-merge"_s,
         [](const Checkout &tree, AppSettings &) {
             tree.git({u"notes"_s, u"add"_s, u"-m"_s, u"mine"_s});
             tree.git({u"notes"_s, u"--ref=theirs"_s, u"add"_s, u"-m"_s, u"theirs"_s});
             // A conflict stops it half way, and its answer is a failure.
             const auto merged = Shell::run(u"/usr/bin/git"_s,
                                            {u"-C"_s, tree.path, u"-c"_s, u"user.name=Ada"_s, u"-c"_s,
                                             u"user.email=ada@example.com"_s, u"notes"_s, u"merge"_s, u"theirs"_s},
                                            60s);
             EXPECT_TRUE(merged && merged->exitCode == 1);
             EXPECT_TRUE(entryExists(tree.git({u"rev-parse"_s, u"--git-path"_s, u"NOTES_MERGE_PARTIAL"_s})));
             return nullptr;
         },
         u"A notes merge is half done in it"_s},
        {u"rcs-folder"_s,
         [=](const Checkout &tree, AppSettings &settings) {
             QDir().mkpath(tree.path + u"/ignored/notes/RCS"_s);
             return checkInWithRcs(u"ignored/notes"_s)(tree, settings);
         },
         u"Another worktree or project is inside it"_s},
        {u"rcs-file"_s, checkInWithRcs(u"ignored/notes"_s), u"An RCS history is inside it"_s},
        {u"cvs-checkout"_s,
         [](const Checkout &tree, AppSettings &) {
             const QString root = Sandbox::home() + u"/cvsroot"_s;
             runIn(root, u"cvs"_s, {u"-d"_s, root, u"init"_s});
             writeFile(Sandbox::home() + u"/import/notes.txt"_s, "first\n");
             runIn(Sandbox::home() + u"/import"_s, u"cvs"_s,
                   {u"-d"_s, root, u"import"_s, u"-m"_s, u"Start"_s, u"notes"_s, u"ada"_s, u"start"_s});
             runIn(tree.path + u"/ignored"_s, u"cvs"_s, {u"-d"_s, root, u"checkout"_s, u"notes"_s});
             writeFile(tree.path + u"/ignored/notes/notes.txt"_s, "an edit that only this checkout has\n");
             return nullptr;
         },
         u"Another worktree or project is inside it"_s},
        {u"sccs"_s, markerFolder(u"SCCS"_s), u"Another worktree or project is inside it"_s},
        {u"monotone"_s, markerFolder(u"_MTN"_s), u"Another worktree or project is inside it"_s},
        // Git converts the line endings on checkout, and the file as it came is no change.
        {u"converted"_s,
         [&](const Checkout &tree, AppSettings &) {
             committed(tree, u"converted"_s, "*.txt eol=crlf\n");
             EXPECT_EQ(readFile(tree.path + u"/converted/notes.txt"_s), "one\r\ntwo\r\n");
             return nullptr;
         },
         {}},
        {u"converted-edited"_s,
         [&](const Checkout &tree, AppSettings &) {
             committed(tree, u"converted-edited"_s, "*.txt eol=crlf\n");
             tree.write(u"converted-edited/notes.txt"_s, "one\r\nthree\r\n");
             return nullptr;
         },
         u"Its file converted-edited/notes.txt holds a change that Git was told to overlook"_s},
        // What a filter would make of it is known only by running the repository's command, which no check does.
        {u"filtered"_s,
         [&](const Checkout &tree, AppSettings &) {
             committed(tree, u"filtered"_s, "*.txt filter=shout\n");
             shop.git({u"config"_s, u"extensions.worktreeConfig"_s, u"true"_s});
             tree.git({u"config"_s, u"--worktree"_s, u"filter.shout.clean"_s, u"touch filter-ran; cat"_s});
             return nullptr;
         },
         u"Its file filtered/notes.txt, which Git was told to overlook, passes through a filter"_s},
        {u"mode"_s,
         [](const Checkout &tree, AppSettings &) {
             tree.git({u"update-index"_s, u"--assume-unchanged"_s, u"README.md"_s});
             EXPECT_TRUE(QFile::setPermissions(tree.path + u"/README.md"_s,
                                               QFile::permissions(tree.path + u"/README.md"_s) | QFile::ExeOwner));
             return nullptr;
         },
         u"Its file README.md holds a change that Git was told to overlook"_s},
        // An index that writes each path as what it shares with the one before and the rest, and one split in two.
        {u"index-v4"_s,
         [](const Checkout &tree, AppSettings &) {
             tree.git({u"update-index"_s, u"--index-version"_s, u"4"_s});
             tree.git({u"update-index"_s, u"--skip-worktree"_s, u"index-v4.txt"_s});
             tree.write(u"index-v4.txt"_s, "an edit that no commit holds\n");
             return nullptr;
         },
         u"Its file index-v4.txt holds a change that Git was told to overlook"_s},
        {u"split-index"_s,
         [](const Checkout &tree, AppSettings &) {
             tree.git({u"update-index"_s, u"--split-index"_s});
             tree.git({u"update-index"_s, u"--skip-worktree"_s, u"split-index.txt"_s});
             tree.write(u"split-index.txt"_s, "an edit that no commit holds\n");
             return nullptr;
         },
         u"Its file split-index.txt holds a change that Git was told to overlook"_s},
    };

    expectBothKeep(toolSays(hazards), hazards);
    EXPECT_FALSE(entryExists(trees[u"filtered"_s].path + u"/filter-ran"_s));
}

TEST_F(SafeToRemove, ReadsTheOverlookedFilesOfAnIndexTooLargeToList)
{
    // A sparse checkout of 64,000 files with long paths, all left out of the folder: Git's listing of them passes
    // what one run may print.
    const Checkout tree = shop.worktree(u"sparse"_s);
    trees.insert(u"sparse"_s, tree);
    const QByteArray blob = QByteArray::fromHex(tree.git({u"hash-object"_s, u"-w"_s, u"README.md"_s}).toLatin1());
    QByteArray copies;
    for (int number = 0; number < 64'000; ++number)
        copies +=
            "100644 " + QByteArray(140, 'f') + QByteArray::number(number).rightJustified(6, '0') + ".txt" + '\0' + blob;
    const QString folder = tree.git(
        {u"hash-object"_s, u"-w"_s, u"-t"_s, u"tree"_s, writeFile(Sandbox::home() + u"/generated.tree"_s, copies)});
    const QString deep = u"generated/%1/%2/"_s.arg(QString(200, u'd'), QString(200, u'e'));
    tree.git({u"read-tree"_s, u"--prefix="_s + deep, folder});
    tree.git({u"commit"_s, u"--quiet"_s, u"--message"_s, u"Generate"_s});
    tree.git({u"sparse-checkout"_s, u"set"_s, u"--no-cone"_s, u"/*"_s, u"!/generated/"_s});
    tree.git({u"push"_s, u"origin"_s, u"HEAD:main"_s});
    EXPECT_FALSE(
        Shell::run(u"/usr/bin/git"_s, {u"-C"_s, tree.path, u"ls-files"_s, u"-v"_s, u"--stage"_s, u"-z"_s}, 120s));
    writeFile(host.places.support + u"/settings.json"_s, settings.encode());
    const auto toolSaysOfIt = [&] {
        told = MCPServer::disk({.includeAll = true, .refresh = true}, MCPServer::Probe::live(host),
                               QDateTime::currentDateTimeUtc());
        for (const QJsonValue &entry : told[u"worktrees"][u"all"].toArray()) {
            if (entry[u"branch"] == u"sparse"_s)
                return entry.toObject();
        }
        return QJsonObject();
    };

    tree.git({u"update-index"_s, u"--assume-unchanged"_s, u"README.md"_s});
    tree.write(u"README.md"_s, "an edit that no commit holds\n");
    const QString refusal = u"Its file README.md holds a change that Git was told to overlook"_s;
    const QJsonObject kept = toolSaysOfIt();
    EXPECT_THAT(kept, Has(R"({"safeToRemove":false,"modifiedFiles":0,"untrackedFiles":0,"unpushedCommits":0,
        "merged":"merged into origin/main"})"));
    EXPECT_THAT(kept[u"keptBecause"].toString(), Says(refusal));
    EXPECT_THAT(windowRemoves(u"sparse"_s).text, Says(refusal));
    EXPECT_TRUE(tree.exists());

    tree.write(u"README.md"_s);
    EXPECT_THAT(toolSaysOfIt(), Has(R"({"safeToRemove":true})"));
    EXPECT_TRUE(windowRemoves(u"sparse"_s).isSuccess());
    EXPECT_FALSE(tree.exists());
}

TEST_F(SafeToRemove, NotWhileAProcessInAMountNamespaceOfItsOwnWorksInIt)
{
    REQUIRE_OWN_PROCESSES();
    enum class Shown { worktree, folderAbove, package, overlay, overlayAlone };
    // As a sandboxed agent sees it: the worktree, or a folder above or in it, at a path that is an empty folder here.
    const auto sandboxed = [](Shown shown, const QString &steps = {}) {
        return [shown, steps](const Checkout &tree, AppSettings &) {
            const QString name = lastPathComponent(tree.path);
            const QString here = Sandbox::home() + u"/empty-here/"_s + name;
            QDir().mkpath(here);
            const QString changes = Sandbox::home() + u"/changes/"_s + name;
            const QString notes = Sandbox::home() + u"/notes/"_s + name;
            for (const QString &folder : {changes, notes})
                QDir().mkpath(folder);
            const QString mount = [&] {
                switch (shown) {
                case Shown::worktree:
                    return u"mount --bind '%1' '%2'"_s.arg(tree.path, here);
                case Shown::folderAbove:
                    return u"mount --bind '%1' '%2'"_s.arg(parentPath(tree.path), here);
                case Shown::package:
                    return u"mount --bind '%1' '%2'"_s.arg(tree.path + package, here);
                case Shown::overlay:
                case Shown::overlayAlone:
                    break;
                }
                const QString overlay = u"mount -t overlay overlay -o 'lowerdir=%1,upperdir=%2,workdir=%3' '%4'"_s.arg(
                    tree.path, changes, notes, here);
                // Then it hides the folder of the worktrees, where the overlay's layer lies in its view.
                if (shown == Shown::overlayAlone)
                    return overlay + u" && mount -t tmpfs tmpfs '%1'"_s.arg(parentPath(tree.path));
                return overlay;
            }();
            const QString within = shown == Shown::folderAbove ? here + u'/' + name : here;
            const QString script =
                u"%1 && cd '%2' && exec '%3' %4"_s.arg(mount, within, Child::program(u"agent"_s), steps);
            const QStringList inItsOwnNamespace{
                u"spawn"_s, QStandardPaths::findExecutable(u"unshare"_s), u"--mount"_s, u"/bin/sh"_s, u"-c"_s, script};
            return std::shared_ptr<void>(std::make_shared<Child>(u"shell"_s, Sandbox::home(), inItsOwnNamespace));
        };
    };
    const QList<Hazard> hazards{
        {u"sandboxed"_s, sandboxed(Shown::worktree), u"agent works in it"_s},
        // It sees the folder above, and works in the worktree below it.
        {u"sandboxed-below"_s, sandboxed(Shown::folderAbove), u"agent works in it"_s,
         Sandbox::home() + u"/held/tree"_s},
        // The scan lists one that listens, and files it where it works.
        {u"sandboxed-server"_s, sandboxed(Shown::worktree, u"listen"_s), u"running there"_s},
        // It is given one package of the monorepo.
        {u"sandboxed-package"_s, sandboxed(Shown::package), u"agent works in it"_s},
        // It is given a copy-on-write view of the worktree.
        {u"sandboxed-overlay"_s, sandboxed(Shown::overlay), u"agent works in it"_s},
        {u"sandboxed-overlay-alone"_s, sandboxed(Shown::overlayAlone), u"agent works in it"_s},
    };
    holdAPackage(shop);

    const auto entries = toolSays(hazards);
    expectBothKeep(entries, hazards);
}

TEST_F(SafeToRemove, NotWhileAProcessNamesItHoldsItsFilesOrWatchesIt)
{
    REQUIRE_OWN_PROCESSES();
    constexpr int nobody = 65534;
    const QString elsewhere = Sandbox::home() + u"/elsewhere"_s;
    QDir().mkpath(elsewhere);
    const auto worker = [elsewhere](const QString &name, const QStringList &steps, bool startsInside) {
        return [=](const Checkout &tree, AppSettings &) {
            QStringList all{u"orphan"_s};
            for (const QString &step : steps)
                all << QString(step).replace(u"TREE"_s, tree.path);
            return std::shared_ptr<void>(std::make_shared<Child>(name, startsInside ? tree.path : elsewhere, all));
        };
    };
    // What it reaches lies in an ignored folder of the worktree. It starts beside it and names it by a path that leads
    // nowhere from the folder to which it then goes.
    const auto reaching = [elsewhere](const QString &name, const QString &step, const QString &path) {
        return [=](const Checkout &tree, AppSettings &) {
            return std::shared_ptr<void>(Child::reaching(name, step, tree.path + u"/ignored/"_s + path, elsewhere));
        };
    };
    QList<Hazard> hazards{
        {u"named"_s, worker(u"indexer"_s, {u"--root=TREE"_s}, false), u"indexer names it in its arguments"_s},
        // It opens the file by a name that no argument spells, then leaves.
        {u"held-open"_s, worker(u"holder"_s, {u"open"_s, u"README.md"_s, u"cd"_s, elsewhere}, true),
         u"holder holds a file open in it"_s},
        {u"runs-from-it"_s,
         [&](const Checkout &tree, AppSettings &) {
             // A program that lies in an ignored folder of the worktree.
             const QString program = tree.path + u"/ignored/bin/tool"_s;
             QDir().mkpath(parentPath(program));
             EXPECT_TRUE(QFile::copy(Child::program(u"tool"_s), program));
             QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
             return std::shared_ptr<void>(
                 std::make_shared<Child>(u"shell"_s, elsewhere, QStringList{u"spawn"_s, program}));
         },
         u"tool runs a program from it"_s},
        {u"loads-from-it"_s, reaching(u"plugin-host"_s, u"load"_s, u"lib/libz.so.1"_s),
         u"plugin-host maps a file in it"_s},
        // Mapped, and its descriptor closed: only the process's memory holds it.
        {u"maps-from-it"_s, reaching(u"indexer"_s, u"map"_s, u"index/pack.idx"_s), u"indexer maps a file in it"_s},
        {u"listens-in-it"_s, reaching(u"language-server"_s, u"bind-socket"_s, u"run/server.sock"_s),
         u"language-server listens on a socket in it"_s},
        {u"watches-in-it"_s, reaching(u"bundler"_s, u"watch"_s, u"assets"_s), u"bundler watches it"_s},
    };
    // Another user's process whose folders we may read counts as the user's own.
    if (Sandbox::canBecome(nobody)) {
        hazards.append({u"another-users"_s, worker(u"builder"_s, {u"user"_s, QString::number(nobody)}, true),
                        u"builder works in it"_s});
    }
    ignoreInEveryWorktree("/ignored/");

    const auto entries = toolSays(hazards);
    expectBothKeep(entries, hazards);
}

TEST_F(SafeToRemove, NotWhileAContainerReachesItByAnotherPathOrAVolumeBoundToIt)
{
    REQUIRE_OWN_PROCESSES();
    const DockerEngine engine;
    REQUIRE_DOCKER(engine);
    const auto mountedAs = [&](const QString &source, bool paused) {
        const QString id = engine.run({.name = lastPathComponent(source), .mounts = {source}});
        if (paused)
            engine.docker({u"pause"_s, id});
    };
    enum class Aliased { worktree, folderAbove, package };
    const auto throughAnAlias = [&](Aliased aliased, bool paused) {
        return [&, aliased, paused](const Checkout &tree, AppSettings &) {
            const QString alias = Sandbox::home() + u"/alias-of-"_s + lastPathComponent(tree.path);
            const QString folder = aliased == Aliased::folderAbove ? parentPath(tree.path)
                : aliased == Aliased::package                      ? tree.path + package
                                                                   : tree.path;
            auto volume = std::make_shared<Volume>(alias, folder);
            mountedAs(alias, paused);
            return std::shared_ptr<void>(volume);
        };
    };
    // As Compose makes it from the driver options of a volume.
    const auto throughABoundVolume = [&](bool paused) {
        return [&, paused](const Checkout &tree, AppSettings &) {
            const QString volume = u"bound-"_s + lastPathComponent(tree.path);
            engine.docker({u"volume"_s, u"create"_s, u"--opt"_s, u"type=none"_s, u"--opt"_s, u"o=bind"_s, u"--opt"_s,
                           u"device="_s + tree.path, volume});
            mountedAs(volume, paused);
            return nullptr;
        };
    };
    const QList<Hazard> hazards{
        {u"aliased"_s, throughAnAlias(Aliased::worktree, false), u"running there"_s},
        {u"aliased-above"_s, throughAnAlias(Aliased::folderAbove, true),
         u"Container alias-of-aliased-above mounts a folder that holds this one"_s,
         workspace.root + u"/above/aliased-above"_s},
        // It is given one package of the monorepo.
        {u"aliased-package"_s, throughAnAlias(Aliased::package, false), u"running there"_s},
        {u"aliased-package-paused"_s, throughAnAlias(Aliased::package, true), u"paused there"_s},
        {u"in-a-volume"_s, throughABoundVolume(false), u"running there"_s},
        {u"in-a-paused-volume"_s, throughABoundVolume(true), u"paused there"_s},
    };
    holdAPackage(shop);

    const auto entries = toolSays(hazards);
    expectBothKeep(entries, hazards);
}
