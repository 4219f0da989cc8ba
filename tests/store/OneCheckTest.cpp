#include "RealCleanupFixture.h"
#include "base/Files.h"
#include "base/Lists.h"
#include "base/Paths.h"
#include "cleanup/CleanupExecutor.h"
#include "kit/Child.h"
#include "kit/DockerEngine.h"
#include "kit/TestFiles.h"
#include "kit/Volume.h"
#include "server/Tools.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QStandardPaths>

#include <unistd.h>

using Stage = AppState::SmartScanStage;

namespace {

/// Starts a use of the worktree, and gives what has to last while the worktree is looked at.
using Start = std::function<std::shared_ptr<void>(const Checkout &tree)>;
/// The folder that a mount shows, chosen from the worktree.
using Bound = std::function<QString(const Checkout &tree)>;

/// The layer of an overlay that the worktree is, or holds: its upper layer's work folder.
enum class Layer { lower, upper, work };
/// What a sandbox's mount namespace shows of the worktree.
enum class Shown { worktree, package, overlay };

/// One way in which something uses a worktree's folder, or none.
struct Use {
    QString branch;
    Start start;
    /// Part of the sentence with which each of them keeps the worktree, or empty when each calls it safe.
    QString refusal;
    /// Where the worktree lies, when not beside the repository.
    QString folder = {};
    bool needsDocker = false;
};

/// A folder of every worktree of a monorepo, which a sandbox may be given alone.
constexpr QLatin1String package("/packages/web");

/// A process that works in a folder seen through a bind mount and listens nowhere. It ends before the mount goes.
struct WorksInAMount {
    WorksInAMount(const QString &at, const QString &boundFolder, const QString &within)
        : volume(at, boundFolder), worker(u"editor"_s, within, {u"orphan"_s})
    {
    }
    /// The same in an overlay of the layers.
    WorksInAMount(const QString &at, const Volume::Layers &layers, const QString &within)
        : volume(at, layers), worker(u"editor"_s, within, {u"orphan"_s})
    {
    }

    Volume volume;
    Child worker;
};

/// Smart Scan's plan, the agent's disk tool, the disk report and the move, asked about the same real worktrees.
class OneCheck : public RealCleanupFixture
{
protected:
    OneCheck()
    {
        host.programs.candidates[Tool::docker] = linuxHost().programs.candidates[Tool::docker];
        // Held, so that the disk report is not there yet when the plan is read right after the scan.
        options.operations.diskScanOperation =
            [gate = diskScans, real = options.operations.completed(host).diskScanOperation](const auto &request) {
                gate.pass();
                return real(request);
            };
        diskScans.close();
        QDir().mkpath(elsewhere);
        shop.write(u".git/info/exclude"_s, "/ignored/\n");
        shop.commit(QString(package).mid(1) + u"/index.js"_s);
        shop.git({u"push"_s, u"origin"_s, u"main"_s});
    }
    ~OneCheck() override { diskScans.open(); }

    /// The stand-in program under that name, in a folder of the worktree, with `steps`, in which TREE stands for it.
    static Start runsIn(const QString &name, const QStringList &steps = {}, const QString &below = {})
    {
        return
            [=](const Checkout &tree) { return std::make_shared<Child>(name, tree.path + below, inTree(steps, tree)); };
    }
    Start runsElsewhere(const QString &name, const QStringList &steps) const
    {
        return
            [=, this](const Checkout &tree) { return std::make_shared<Child>(name, elsewhere, inTree(steps, tree)); };
    }

    /// A worker that reaches by `step` what lies at `path` in an ignored folder of the worktree, then goes elsewhere.
    Start reaches(const QString &name, const QString &step, const QString &path) const
    {
        return [=, this](const Checkout &tree) {
            return Child::reaching(name, step, tree.path + u"/ignored/"_s + path, elsewhere);
        };
    }

    /// A worker in the worktree seen through a bind mount at another path, of the folder that `bound` chooses; in
    /// the mount's folder when that lies in the worktree.
    static Start worksThroughMount(const Bound &bound)
    {
        return [=](const Checkout &tree) {
            const QString at = Sandbox::home() + u"/seen-as-"_s + lastPathComponent(tree.path);
            const QString source = bound(tree);
            return std::make_shared<WorksInAMount>(at, source, at + tree.path.mid(source.size()));
        };
    }

    /// Where a copy-on-write view lies and what it shows: the worktree, another folder whose changes land in the
    /// worktree's package, or another folder whose changes are readied in an ignored folder of the worktree.
    static std::pair<QString, Volume::Layers> viewOf(const Checkout &tree, Layer layer)
    {
        const QString name = lastPathComponent(tree.path);
        const QString view = Sandbox::home() + u"/view-of-"_s + name;
        const QString other = Sandbox::home() + u"/other-"_s + name;
        const QString notes = Sandbox::home() + u"/notes-"_s + name;
        switch (layer) {
        case Layer::lower:
            return {view, {tree.path, other, notes}};
        case Layer::upper:
            return {view, {other, tree.path + package, notes}};
        case Layer::work:
            return {view, {other, notes, tree.path + u"/ignored/changes"_s}};
        }
        return {};
    }

    /// A worker in a copy-on-write view: of the worktree, working in its package, or of another folder.
    static Start worksInOverlay(Layer layer)
    {
        return [=](const Checkout &tree) {
            const auto [view, layers] = viewOf(tree, layer);
            return std::make_shared<WorksInAMount>(view, layers, layer == Layer::lower ? view + package : view);
        };
    }

    /// The view alone, left mounted between the runs of the sandbox that works in it.
    static Start overlaid(Layer layer)
    {
        return [=](const Checkout &tree) {
            const auto [view, layers] = viewOf(tree, layer);
            return std::make_shared<Volume>(view, layers);
        };
    }

    /// As a sandboxed agent sees it: the worktree, its package or an overlay of it, at a path that is an empty folder
    /// outside its mount namespace.
    static Start sandboxed(Shown shown = Shown::worktree)
    {
        return [=](const Checkout &tree) {
            const QString name = lastPathComponent(tree.path);
            const QString here = Sandbox::home() + u"/empty-here/"_s + name;
            const QString changes = Sandbox::home() + u"/changes/"_s + name;
            const QString notes = Sandbox::home() + u"/notes/"_s + name;
            for (const QString &folder : {here, changes, notes})
                QDir().mkpath(folder);
            const QString mount = shown == Shown::overlay
                ? u"mount -t overlay overlay -o 'lowerdir=%1,upperdir=%2,workdir=%3' '%4'"_s.arg(tree.path, changes,
                                                                                                 notes, here)
                : u"mount --bind '%1' '%2'"_s.arg(shown == Shown::package ? tree.path + package : tree.path, here);
            const QString script = u"%1 && cd '%2' && exec '%3'"_s.arg(mount, here, Child::program(u"agent"_s));
            return std::make_shared<Child>(u"shell"_s, Sandbox::home(),
                                           QStringList{u"spawn"_s, QStandardPaths::findExecutable(u"unshare"_s),
                                                       u"--mount"_s, u"/bin/sh"_s, u"-c"_s, script});
        };
    }

    /// A program that lies in an ignored folder of the worktree, started from elsewhere.
    Start programFromIt() const
    {
        return [this](const Checkout &tree) {
            const QString program = tree.path + u"/ignored/bin/tool"_s;
            QDir().mkpath(parentPath(program));
            EXPECT_TRUE(QFile::copy(Child::program(u"tool"_s), program));
            QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            return std::make_shared<Child>(u"shell"_s, elsewhere, QStringList{u"spawn"_s, program});
        };
    }

    /// A container that mounts the worktree, or an alias that a bind mount makes of the folder that `aliased` chooses.
    static Start container(const DockerEngine &engine, bool paused, const Bound &aliased = {})
    {
        return [&engine, paused, aliased](const Checkout &tree) {
            const QString name = lastPathComponent(tree.path);
            const auto alias =
                aliased ? std::make_shared<Volume>(Sandbox::home() + u"/alias-of-"_s + name, aliased(tree)) : nullptr;
            const QString id = engine.run({.name = name, .mounts = {alias ? alias->path() : tree.path}});
            if (paused)
                engine.docker({u"pause"_s, id});
            return alias;
        };
    }

    static Start nothing()
    {
        return [](const Checkout &) { return nullptr; };
    }

    /// Makes the worktrees and their uses, and tells why those that need Docker were left out.
    void start(const QList<Use> &uses, const DockerEngine &engine)
    {
        for (const Use &use : uses) {
            if (use.needsDocker && !engine.problem().isEmpty()) {
                std::cout << "Skipped " << use.branch.toStdString()
                          << ": no Docker engine can run here: " << engine.problem().toStdString() << '\n';
                continue;
            }
            const Checkout tree = shop.mergedWorktree(use.branch, use.folder);
            trees.insert(use.branch, tree);
            held << use.start(tree);
            asked << use;
        }
    }

    /// The plan that Smart Scan shows as soon as its scan is done.
    QSet<QString> plannedRightAfterTheScan()
    {
        state().settings.set(settings);
        state().startSmartScan();
        EXPECT_TRUE(waitUntil([&] { return state().smartScanStage() == Stage::results; }));
        EXPECT_FALSE(state().diskInsight()) << "the disk report must not have come yet";
        const QStringList ids = mapped(state().cleanupPlan().items, &CleanupPlanItem::id);
        return {ids.begin(), ids.end()};
    }

    /// What the agent's disk tool says of each worktree, by branch.
    QHash<QString, QJsonObject> toolSays() const
    {
        writeFile(host.places.support + u"/settings.json"_s, settings.encode());
        const QJsonObject told = MCPServer::disk({.includeAll = true, .refresh = true}, MCPServer::Probe::live(host),
                                                 QDateTime::currentDateTimeUtc());
        QHash<QString, QJsonObject> entries;
        for (const QJsonValue &entry : told[u"worktrees"][u"all"].toArray())
            entries.insert(entry[u"branch"].toString(), entry.toObject());
        return entries;
    }

    /// The real move, as the window hands it the latest scan.
    MassActionStatus moves(const Checkout &tree)
    {
        const MassAction::RemoveWorktree removal{shopID, tree.path, tree.head()};
        return execute(host, MassActionItem::single(removal, u"Remove"_s), state().snapshot(),
                       settings.diskProtectedPaths);
    }

    static QStringList inTree(const QStringList &steps, const Checkout &tree)
    {
        return orphan + mapped(steps, [&](QString step) { return step.replace(u"TREE"_s, tree.path); });
    }

    /// It listens nowhere, so no scan lists it: only the checks of the move find it.
    static inline const QStringList orphan{u"orphan"_s};
    const QString elsewhere = Sandbox::home() + u"/elsewhere"_s;
    const Gate diskScans;
    QHash<QString, Checkout> trees;
    QList<Use> asked;
    QList<std::shared_ptr<void>> held;
};

} // namespace

TEST_F(OneCheck, ThePlanTheAgentTheDiskReportAndTheMoveAgreeOnEveryWayOfUsingAFolder)
{
    REQUIRE_OWN_PROCESSES();
    constexpr int nobody = 65534;
    const DockerEngine engine;
    // Drives on which the move finds no Trash that it can make or use.
    const Volume readOnly(Sandbox::root() + u"/read-only"_s);
    const Volume shared(Sandbox::root() + u"/shared"_s);
    const auto above = [](const Checkout &tree) { return parentPath(tree.path); };
    const auto itself = [](const Checkout &tree) { return tree.path; };
    const auto inside = [](const Checkout &tree) { return tree.path + package; };
    QList<Use> uses{
        {u"works-there"_s, runsIn(u"editor"_s), u"editor works in it"_s},
        {u"serves-there"_s, runsIn(u"node"_s, {u"listen"_s}), u"still running there"_s},
        {u"bound"_s, worksThroughMount(itself), u"editor works in it"_s},
        {u"bound-above"_s, worksThroughMount(above), u"editor works in it"_s},
        {u"bound-inside"_s, worksThroughMount(inside), u"editor works in it"_s},
        {u"sandboxed"_s, sandboxed(), u"agent works in it"_s},
        // It is given one package of the monorepo, or a copy-on-write view of the worktree.
        {u"sandboxed-package"_s, sandboxed(Shown::package), u"agent works in it"_s},
        {u"sandboxed-overlay"_s, sandboxed(Shown::overlay), u"agent works in it"_s},
        {u"overlaid"_s, worksInOverlay(Layer::lower), u"editor works in it"_s},
        // A view of something else, whose changes land in a folder of the worktree.
        {u"overlaid-changes"_s, worksInOverlay(Layer::upper), u"editor works in it"_s},
        // Left mounted while nothing works in it.
        {u"overlay-left-mounted"_s, overlaid(Layer::lower), u"An overlay mounted at "_s + Sandbox::home()},
        {u"overlay-of-changes-left-mounted"_s, overlaid(Layer::upper), u"An overlay mounted at "_s + Sandbox::home()},
        {u"overlay-readying-in-it"_s, overlaid(Layer::work), u"An overlay mounted at "_s + Sandbox::home()},
        {u"named"_s, runsElsewhere(u"indexer"_s, {u"--root=TREE"_s}), u"indexer names it in its arguments"_s},
        {u"held-open"_s, runsIn(u"holder"_s, {u"open"_s, u"README.md"_s, u"cd"_s, elsewhere}),
         u"holder holds a file open in it"_s},
        {u"runs-from-it"_s, programFromIt(), u"tool runs a program from it"_s},
        {u"loads-from-it"_s, reaches(u"plugin-host"_s, u"load"_s, u"lib/libz.so.1"_s),
         u"plugin-host maps a file in it"_s},
        // Mapped, and its descriptor closed: only the process's memory holds it.
        {u"maps-from-it"_s, reaches(u"indexer"_s, u"map"_s, u"index/pack.idx"_s), u"indexer maps a file in it"_s},
        {u"listens-in-it"_s, reaches(u"language-server"_s, u"bind-socket"_s, u"run/server.sock"_s),
         u"language-server listens on a socket in it"_s},
        // Bound by "./server.sock" in a folder that it left: only the socket's file tells where.
        {u"listens-by-a-relative-name"_s,
         reaches(u"language-server"_s, u"bind-socket-as-named"_s, u"run/server.sock"_s),
         u"language-server listens on a socket in it"_s},
        {u"watches-in-it"_s, reaches(u"bundler"_s, u"watch"_s, u"assets"_s), u"bundler watches it"_s},
        {u"in-a-container"_s, container(engine, false), u"still running there"_s, {}, true},
        {u"in-a-paused-container"_s, container(engine, true), u"paused there"_s, {}, true},
        {u"package-in-a-container"_s, container(engine, false, inside), u"still running there"_s, {}, true},
        {u"package-in-a-paused-container"_s, container(engine, true, inside), u"paused there"_s, {}, true},
        {u"on-a-read-only-drive"_s,
         [&](const Checkout &) {
             readOnly.makeReadOnly();
             return nullptr;
         },
         u"no Trash that Velk Zeduv can move it to (Read-only file system)"_s, readOnly.path() + u"/tree"_s},
        {u"beside-a-planted-trash"_s,
         [&](const Checkout &) {
             QFile::link(elsewhere, shared.path() + u"/.Trash-"_s + QString::number(::getuid()));
             return nullptr;
         },
         u"/.Trash-%1 is not a folder of your own"_s.arg(::getuid()), shared.path() + u"/tree"_s},
        {u"done"_s, nothing(), {}},
    };
    // Another user's process whose folders can be read counts as the user's own.
    if (Sandbox::canBecome(nobody))
        uses.append(
            {u"another-users"_s, runsIn(u"builder"_s, {u"user"_s, QString::number(nobody)}), u"builder works in it"_s});
    else
        std::cout << "Skipped another-users: no process here can become user " << nobody << '\n';
    start(uses, engine);

    const QSet<QString> planned = plannedRightAfterTheScan();
    const QHash<QString, QJsonObject> told = toolSays();
    diskScans.open();
    state().runDiskScan();
    ASSERT_TRUE(waitUntil(
        [&] { return state().diskInsight() && !state().isDiskInsightScanning() && !state().isCheckingTrash(); }));

    const CleanupTriage triage = state().triage();
    for (const Use &use : filtered(asked, [](const Use &use) { return !use.refusal.isEmpty(); })) {
        SCOPED_TRACE(use.branch.toStdString());
        const Checkout &tree = trees[use.branch];
        EXPECT_FALSE(planned.contains(u"remove:"_s + tree.path));
        EXPECT_FALSE(told[use.branch][u"safeToRemove"].toBool());
        EXPECT_THAT(told[use.branch][u"keptBecause"].toString(), Says(use.refusal));
        const WorktreeStorage *const reported = state().diskInsight()->worktreeAt(tree.path);
        ASSERT_TRUE(reported);
        EXPECT_FALSE(reported->isSafeToRemove());
        EXPECT_THAT(reported->reasonKept().value_or(QString()), Says(use.refusal));

        const MassActionStatus removed = moves(tree);
        EXPECT_TRUE(removed.isFailure());
        // The window offers no move where the scan itself finds what works there.
        if (findBy(triage.safe, &WorkspaceRow::path, tree.path))
            EXPECT_THAT(removed.text, Says(use.refusal));
        EXPECT_TRUE(tree.exists());
    }
    const Checkout &done = trees[u"done"_s];
    EXPECT_TRUE(planned.contains(u"remove:"_s + done.path));
    EXPECT_TRUE(told[u"done"_s][u"safeToRemove"].toBool());
    EXPECT_TRUE(state().diskInsight()->worktreeAt(done.path)->isSafeToRemove());
    EXPECT_TRUE(moves(done).isSuccess());
    EXPECT_FALSE(done.exists());
}
