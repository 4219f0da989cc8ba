#pragma once

#include "cleanup/CleanupPlan.h"
#include "cleanup/DiskGrader.h"
#include "cleanup/SmartScanHistory.h"
#include "cleanup/SmartScanReport.h"
#include "cleanup/TrashMove.h"
#include "model/ActionMessage.h"
#include "model/AppSection.h"
#include "model/PauseRegistry.h"
#include "model/WorkspaceRow.h"
#include "model/WorktreeKindFilter.h"
#include "store/Cached.h"
#include "store/HygieneLog.h"
#include "store/MessageBoard.h"
#include "store/MutationGuard.h"
#include "store/Nudges.h"
#include "store/StoreOptions.h"
#include "store/TaskScope.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QTimer>
#include <QUrl>

class Updater;

/// The one store. It owns all published state, decides when scans run and carries out the user's actions. It lives on
/// the main thread, and views show it anew on `changed()`. Each group of members is defined in the file it names.
class AppState : public TaskScope
{
    Q_OBJECT

public:
    // AppState.cpp
    explicit AppState(Host host, StoreOptions options = {});
    ~AppState() override;
    const Host &host() const { return m_host; }
    Desktop &desktop() const { return *m_host.desktop; }
    QDateTime now() const { return m_options.clock(); }
    /// The path of a file in the support folder.
    QString supportFile(QStringView name) const;
    QString pauseRegistryURL() const;
    /// Its changes are the store's.
    Updater &updater() const { return *m_updater; }
    MessageBoard actionMessage{this};
    Published<PauseRegistry> pauseRegistry{this};

    // What one view leaves for another, which takes it and sets it back.
    struct PendingSearch {
        AppSection section = AppSection::monitor;
        QString query;

        bool operator==(const PendingSearch &) const = default;
    };
    Writable<std::optional<PendingSearch>> pendingSearch{this};
    Writable<std::optional<AppSection>> pendingDashboardFilter{this};
    Writable<std::optional<WorktreeKindFilter>> pendingWorktreeFilter{this};
    Writable<bool> showsCommandPalette{this};

    // Settings.cpp
    /// Nothing is saved, and nothing derived from them is renewed, until `saveSettings`.
    Writable<AppSettings> settings{this};
    /// False when the file could not be written, which the user has then been told.
    bool saveSettings();
    QString settingsURL() const { return supportFile(AppSettings::fileName); }

    // Snapshot.cpp
    struct CPUSample {
        QDateTime at;
        double value = 0;

        bool operator==(const CPUSample &) const = default;
    };
    Published<SnapshotScanResult> snapshot{this};
    Published<std::optional<QDateTime>> lastRefresh{this};
    Published<QList<CPUSample>> cpuSamples{this};
    /// Rises whenever something changes that rows and other derived values are made from.
    Published<quint64> dataVersion{this};
    /// Rises with it, except for a usage tick that brings nothing but new figures. Until then every row keeps its place
    /// in `rows`, and every verdict stands.
    Published<quint64> verdictVersion{this};
    const QList<ProjectSnapshot> &projects() const { return snapshot().projects; }
    const QList<ContainerSnapshot> &unownedContainers() const { return snapshot().unownedContainers; }
    const QList<ProcessListener> &unownedListeners() const { return snapshot().unownedListeners; }
    const QList<ScanIssue> &scanIssues() const { return snapshot().issues; }
    QList<WorkspaceRow> rows() const;
    int runningRowCount() const;
    double totalOwnedCPU() const;
    quint64 totalOwnedMemory() const;
    /// Publishes a scan's result, whatever its generation.
    void apply(SnapshotScanResult result);
    /// The same for a scan that read Git and the folders again, not only what runs.
    void applyFullScan(SnapshotScanResult result);

    // Refresh.cpp
    Published<bool> fullScanInProgress{this};
    Published<std::optional<QDateTime>> lastFullScanAt{this};
    /// A scan of `refresh` or `refreshRuntime` is under way.
    bool isRefreshing() const { return m_refreshGeneration.has_value(); }
    void refresh();
    void refreshRuntime();
    QCoro::Task<> refreshUntilRuntimeSettles();
    bool isAutomaticRefreshRunning() const { return m_refreshTimer.isActive(); }
    void restartAutomaticRefresh();

    // Usage.cpp
    Published<std::optional<SystemPressure>> systemPressure{this};
    Published<HygieneLog> hygieneLog{this};
    std::optional<HygieneWeek> hygieneWeek() const { return hygieneLog().week(); }
    void startUsageTickerIfNeeded();

    // WebPorts.cpp
    /// The ports that answered our probe, each with its scheme.
    Published<QHash<int, QString>> webPorts{this};
    QUrl webURL(int port) const;

    // Launching.cpp
    struct EditorTarget {
        QString id;
        QString name;
        QString bundleID;
    };
    const QList<EditorTarget> &installedEditors() const;
    void openInEditor(const EditorTarget &editor, const QString &path) const;
    /// For a file, these two open the folder that holds it.
    void openTerminal(const QString &path) const;
    void openTerminalSession(const QString &path, const QString &command, QString prompt) const;
    void openAppSession(const QString &path, const QString &bundleID, const QString &appName, const QString &prompt);

    // LeftoversScan.cpp
    enum class Rescan { whenStale, forced };
    /// Nothing until a scan for them has succeeded.
    Published<std::optional<LeftoversReport>> leftovers{this};
    bool isScanningLeftovers() const { return m_isScanningLeftovers; }
    QCoro::Task<> refreshLeftovers(Rescan rescan = Rescan::whenStale);

    // PauseActions.cpp
    void pauseAllRunning();
    void resumeAllPaused();
    bool scopeOwnsPause(const RuntimeScope &scope) const;
    QCoro::Task<> performRuntimeActions(RuntimeTransition transition, QList<RuntimeScope> scopes);

    // PriorityAction.cpp
    /// False when the row runs no process, or another action has the guard.
    bool changePriority(PriorityChange change, const WorkspaceRow &row);

    // StopActions.cpp
    struct ReviewedProcess {
        ProcessIdentity identity;
        /// Names it in the message.
        QString command;

        bool operator==(const ReviewedProcess &) const = default;
    };
    /// Stops what a worktree runs. Asked before the first scan, it waits for that. These four say whether they started.
    bool stopRuntime(const QString &worktreePath);
    /// Stops what a project runs outside its worktrees.
    bool stopProjectRuntime(const QString &projectID);
    bool terminateReviewedProcesses(const QList<ReviewedProcess> &processes);
    bool terminateProcesses(const QList<ProcessListener> &processes);

    // DiskScan.cpp
    Writable<std::optional<DiskScanResult>> diskScan{this};
    Published<bool> isDiskScanning{this};
    /// Does nothing while a disk scan runs. That one starts over by itself when the settings have changed.
    void runDiskScan();
    void startDiskScanSchedulerIfNeeded();

    // DiskInsight.cpp
    /// The saved report at first, then that of each scan that follows a disk scan. What it says is in use is what the
    /// latest applied scan found, and what the program moved to the Trash is no longer in it.
    Published<std::optional<DiskInsightReport>> diskInsight{this};
    Published<bool> isDiskInsightScanning{this};

    // TrashChecks.cpp
    /// While the checks of the move are asked of the worktrees that a scan found or that changed since.
    Published<bool> isCheckingTrash{this};
    /// Whether the checks of the move have said what they keep of every worktree of the latest full scan, with the
    /// settings and the worktrees that the window would clean as they are now. Until they have, a worktree that they
    /// have not cleared is offered nowhere and called safe nowhere.
    bool hasTrashVerdicts() const;
    /// The verdicts of the checks of the move that hold now, by path: none while what they rest on has changed since
    /// they were asked. A worktree without one has not been asked yet.
    const TrashVerdicts &currentTrashVerdicts() const;

    // DiskTrash.cpp
    Published<bool> isTrashingDisk{this};
    QCoro::Task<> trashDiskItems(QSet<QString> paths);

    // CleanupSteps.cpp
    /// Adds a line to the removal log for a step that succeeded. A line that could not be written is logged, and the
    /// caller tells the user.
    Result<> recordRemoval(const MassActionKind &kind, const QString &title, quint64 bytes, const QString &via);

    // GuardedAction.cpp
    /// Whether an action needs a scan that established what runs.
    enum class RuntimeEvidence { required, notNeeded };
    /// Starts one confirmed step, which is checked against a fresh scan first. False when it was refused. Either way
    /// the user is told the outcome.
    bool runGuardedAction(const MassActionKind &kind, const QString &title,
                          RuntimeEvidence requiresCompleteRuntimeEvidence = RuntimeEvidence::required);

    // StopAndRemove.cpp
    bool canStopAndRemoveWorktree(const QString &projectID, const QString &path) const;
    bool stopAndRemoveWorktree(const QString &projectID, const QString &path, const QString &expectedHead);

    // MassCleanup.cpp
    /// The current run, or the last.
    Published<std::optional<MassCleanupRun>> massCleanupRun{this};
    bool startMassCleanup(const QList<MassActionItem> &items);

    // EndLeftovers.cpp
    struct NamedLeftover {
        LeftoverTarget target;
        /// Names it in the message and in the removal log.
        QString title;
    };
    bool endLeftovers(const QList<NamedLeftover> &reviewed);

    // IgnoreLists.cpp
    void ignoreCleanupTarget(const QString &path);
    void unignoreCleanupTarget(const QString &path);
    void ignoreAbandonedProject(const QString &rootPath);
    void restoreAbandonedProject(const QString &rootPath);
    void clearIgnoredCleanupTargets();

    // Suggestions.cpp
    /// Read anew in the background after each scan and each disk scan, and when a grade is asked for once the last
    /// reading is 30 s old. Nothing until then, and while the processes cannot be read.
    Published<std::optional<MachineUse>> machineUse{this};
    /// Asks for a new reading of `machineUse` when the one at hand is 30 s old or older, so that grades never rest on
    /// an old one while nothing scans. Those of now keep the one at hand; a new one that differs raises
    /// `verdictVersion`. Whatever shows grades calls it each time it is brought up to date.
    void keepMachineUseRecent() const;
    /// While a reading of `machineUse` is under way; the first one, after the first scan, takes a moment.
    Published<bool> isReadingMachineUse{this};
    CleanupTriage triage() const;
    /// The safe worktrees of the triage that Smart Scan offers: none that a keep marker, a never-clean folder or the
    /// checks of the move would keep.
    QSet<QString> offeredWorktreePaths() const;
    /// A grader as of now, with `keepMachineUseRecent`. Its verdicts can change when `verdictVersion` does.
    DiskGrader diskGrader() const;
    /// What the plan is made from, apart from the figures of what runs.
    struct PlanKey {
        quint64 verdictVersion = 0;
        QDateTime diskScannedAt;
        qsizetype diskItemCount = 0;
        QSet<QString> notClearedByChecks;

        bool operator==(const PlanKey &) const = default;
    };
    PlanKey cleanupPlanKey() const;
    /// Cheap to ask for again while nothing has changed.
    CleanupPlan cleanupPlan() const;

    // SmartScan.cpp
    enum class SmartScanStage { ready, scanning, results, cleaning, done };
    Published<SmartScanStage> smartScanStage{this};
    /// The ids of the plan's items, and the whole categories, that the user left out.
    Writable<QSet<QString>> smartScanExcluded{this};
    Writable<QSet<CleanupCategory>> smartScanSkippedCategories{this};
    Published<std::optional<SmartScanReport>> smartScanReport{this};
    Published<SmartScanHistory> smartScanHistory{this};
    void startSmartScan();
    void cancelSmartScan();
    /// Scans first when nothing was ever scanned.
    void showSmartScanResults();
    /// The ids of all that the user did not leave out.
    QSet<QString> smartScanSelection(const CleanupPlan &plan) const;
    void startSmartClean();
    /// Closes the report.
    void finishSmartScan();

    // Mutations.cpp
    Published<std::optional<QUuid>> mutationID{this};
    Published<std::optional<QString>> mutationStatusLine{this};
    /// A label for each target that an action works on ("Stopping…") or has just finished with ("Stopped").
    Published<QHash<QString, QString>> guardedActionPhases{this};
    Published<int> guardedScanCount{this};
    /// The owner keys of the scopes that are being paused or resumed.
    Published<QSet<QString>> runtimeActionScopes{this};
    bool isMutationInProgress() const { return mutationID().has_value(); }
    /// Takes the guard, or tells the user which action has it.
    MutationGuard holdMutation(const QString &title) { return {this, beginMutation(title)}; }
    std::optional<QUuid> beginMutation(const QString &title);
    void endMutation(const QUuid &token);
    static QString processPhaseKey(int pid);
    std::optional<QString> activePhase(const WorkspaceRow &row) const;

private:
    friend class StoreFixture;

    // AppState.cpp
    Host m_host;
    StoreOptions m_options;
    StoreOperations m_operations;
    std::unique_ptr<Updater> m_updater;

    // Settings.cpp
    enum class SettingsLook { beforeSave, whileRunning };
    /// What stands in for settings that could not be read.
    enum class InPlaceOfDamaged { defaults, settingsAsTheyWere };
    /// Reads the file, and follows it from then on.
    void loadSettings();
    AppSettings readSettings();
    void reportDamagedSettings(const std::optional<QByteArray> &contents, InPlaceOfDamaged standIn);
    Result<> writeSettings();
    /// Another program's change to the file since it was last read or written goes into the settings, so that a save
    /// keeps it, and the user hears of it. The file is never written here. True when the settings changed.
    bool takeInOutsideChanges(SettingsLook look);
    /// The same, with all that a change of the settings renews. Done when the watched file has settled, and before a
    /// plan is made and each move, so that a watcher that is late never lets go of a folder protected meanwhile.
    bool lookAtSettingsFile();
    /// Whatever the window keeps in step with the settings.
    void renewFromSettings();
    /// Starts the scans that a change on the pages would have started.
    void rescanForChangedSettings(const AppSettings &before);
    /// The file as it is now: a write that replaced it left the watch on the one that it replaced.
    void watchSettingsFile();
    QFileSystemWatcher m_settingsWatcher;
    QTimer m_settingsSettle;
    /// The file holds something that we could neither use nor copy.
    bool m_mustSetSettingsAside = false;
    /// The file as it was last read or written, and the settings that it held then.
    std::optional<QByteArray> m_settingsOnDisk;
    AppSettings m_settingsAsSaved;

    // Snapshot.cpp
    void raiseDataVersion();
    bool knowsAnyRuntimeOwner() const { return !projects().isEmpty() || !unownedListeners().isEmpty(); }
    void recordCPUSample();
    CachedWithFigures<QList<WorkspaceRow>> m_rows;
    QDateTime m_verdictsRenewedAt;

    // Refresh.cpp
    /// A full scan with these settings, on a worker. It publishes nothing.
    QCoro::Task<SnapshotScanResult> freshScan(AppSettings scanSettings);
    /// The containers and processes of `earlier` anew, on a worker. It publishes nothing.
    QCoro::Task<SnapshotScanResult> freshRuntimeScan(SnapshotScanResult earlier);
    QCoro::Task<> runFullScan();
    QCoro::Task<> runRuntimeScan();
    void finishRefresh();
    /// A scan publishes its result only when this has not moved since it started.
    quint64 m_scanGeneration = 0;
    std::optional<quint64> m_refreshGeneration;
    std::optional<AppSettings> m_lastScanSettings;
    bool m_owesFullScan = false;
    QTimer m_refreshTimer;

    // Usage.cpp
    QCoro::Task<> tickUsage();
    void applyUsage(UsageRefresh usage);
    void recordHygiene();
    QTimer m_usageTimer;
    quint64 m_usageTickCount = 0;
    bool m_isSamplingUsage = false;

    // WebPorts.cpp
    struct PortProbe {
        /// The process or container that was asked. Another one on the same port is asked anew.
        QString owner;
        bool hasAnswered = false;
        std::chrono::seconds retryDelay{};
        std::optional<QDateTime> retryAt;
    };
    void followListeningPorts();
    void clearProbeBackOff();
    QCoro::Task<> probeDuePorts();
    void recordProbe(int port, const std::optional<QString> &scheme);
    QHash<int, PortProbe> m_portProbes;
    bool m_isProbingPorts = false;

    // Notifications.cpp
    void notifyHighCPUIfNeeded();
    void notifyStaleRuntimeIfNeeded();
    HighCPUWatch m_highCPUWatch;
    StaleRuntimeWatch m_staleRuntimeWatch;

    // Launching.cpp
    mutable std::optional<QList<EditorTarget>> m_installedEditors;

    // LeftoversScan.cpp
    bool m_isScanningLeftovers = false;

    // PauseActions.cpp
    QCoro::Task<ActionMessage> transitionScopes(RuntimeTransition transition, QList<RuntimeScope> scopes);

    // PriorityAction.cpp
    QCoro::Task<> carryOutPriorityChange(MutationGuard guard, PriorityChange change,
                                         QList<ProcessPriority::Target> targets, QString key);

    // StopActions.cpp
    enum class Settling { ended, stillRunning, unknown };
    void runPendingNotificationStop();
    QCoro::Task<> concludeStop(MutationGuard guard, QCoro::Task<ActionMessage> stop);
    QCoro::Task<ActionMessage> stopProjectLevelRuntime(QString projectID, AppSettings scanSettings);
    QCoro::Task<ActionMessage> quitReviewedProcesses(QList<ReviewedProcess> processes, AppSettings scanSettings);
    QCoro::Task<MassActionStatus> quitOperation(ProcessIdentity process);
    /// Scans until the target no longer shows and the signalled processes have ended, or the attempts run out.
    QCoro::Task<Settling> waitUntilEnded(AppSettings scanSettings,
                                         std::function<bool(const SnapshotScanResult &)> showsTarget,
                                         QList<ProcessIdentity> signalled);
    std::optional<QString> m_pendingNotificationStop;

    // DiskScan.cpp
    QCoro::Task<> scheduleDiskScans();
    QCoro::Task<> scanDisk();
    void reconcileDiskScanRoots();
    /// Takes what went to the Trash out of the disk scan, and makes one that is under way start over.
    void pruneDiskScan(const QSet<QString> &movedPaths);
    /// The roots as we last knew them. Nothing until a disk scan has been published.
    std::optional<QSet<QString>> m_diskScanRootPaths;
    bool m_hasMovedDiskItems = false;
    bool m_isDiskScanSchedulerRunning = false;

    // DiskInsight.cpp
    QCoro::Task<> scanDiskInsight();
    /// Takes what Git says of each worktree and who works in it from the snapshot, when it read them.
    void renewInsightUse();
    /// Without a size, what went counts as large as the report measured it.
    void forgetMovedFromInsight(const QHash<QString, std::optional<quint64>> &moved);
    bool m_owesDiskInsightScan = false;

    // TrashChecks.cpp
    /// What the verdicts rest on that scans and settings change: the worktrees that the window itself would offer to
    /// clean (its verdict and ignore list), the never-clean folders, and the folders themselves.
    struct TrashChecksSaw {
        QSet<QString> cleanable;
        QStringList protectedPaths;
        /// The last full scan before them. A folder may have changed since in ways that change no verdict of the
        /// window, such as a file that Git ignores, and the checks walk the folder.
        int fullScans = 0;

        bool operator==(const TrashChecksSaw &) const = default;
    };
    TrashChecksSaw trashChecksNow() const;
    /// The linked worktrees of the rows that have no verdict that holds now.
    QStringList uncheckedWorktrees() const;
    /// Drops the verdicts that no longer hold, and asks for those that are missing. After every scan and every change
    /// of the settings.
    void followTrashChecks();
    QCoro::Task<> askTrashChecks();
    /// The disk report calls safe only what the verdicts clear.
    void showTrashVerdictsInInsight();
    TrashChecksSaw m_trashChecksSaw;
    TrashVerdicts m_trashVerdicts;
    bool m_owesTrashChecks = false;
    /// How many full scans were published.
    int m_fullScans = 0;

    // CleanupSteps.cpp
    /// A full scan with these settings, published whatever its generation.
    QCoro::Task<SnapshotScanResult> publishedScan(AppSettings scanSettings);
    /// Hands one step to the executor, on a worker, with a record of a move to the Trash under way. With `via`, a
    /// step that succeeds gets its line in the removal log, and is a failure when that line could not be written.
    QCoro::Task<MassActionStatus> cleanupOperation(MassActionItem item, SnapshotScanResult evidence, QString via = {});
    /// The same, and a stop succeeds only once its target is gone.
    QCoro::Task<MassActionStatus> settledCleanupOperation(MassActionItem item, SnapshotScanResult evidence,
                                                          QString via = {});
    QCoro::Task<MassActionStatus> waitForStoppedAction(MassActionKind kind, SnapshotScanResult base,
                                                       MassActionStatus success);
    static QString stillRunningAdvice();
    QCoro::Task<bool> quitProcessesHaveEnded(QString worktreePath);
    /// By worktree, until they are known to have ended: scans lose sight of a server that closes its port and lives on.
    QHash<QString, QList<ProcessIdentity>> m_askedToQuit;
    /// Keeps the stacks that a stop asked Docker to take down and that it did not, so that no clean tries them again
    /// as if new.
    void rememberUnstoppedStacks(const MassActionStatus &status, const SnapshotScanResult &evidence);
    /// Marks on the scan the stacks whose stop failed, and forgets those that it shows stopped or changed.
    void markFailedStackStops(SnapshotScanResult &scan);
    struct FailedStackStop {
        QString reason;
        /// The ids of its running containers when the stop failed, sorted.
        QStringList runningContainers;
    };
    /// By stack id.
    QHash<QString, FailedStackStop> m_failedStackStops;

    // GuardedAction.cpp
    QCoro::Task<> carryOutGuardedAction(MutationGuard guard, MassActionItem item,
                                        RuntimeEvidence requiresCompleteRuntimeEvidence);
    void reportGuardedAction(const MassActionItem &item, const QString &target, const MassActionStatus &status);

    // SettledPhases.cpp
    /// Labels the target of a step that succeeded, until a scan shows the result or some seconds have passed.
    QCoro::Task<> showSettledPhase(MassActionKind kind, QString label);
    void clearSettledPhases();
    /// By phase key. A label without an entry here means that work on its target is under way.
    QHash<QString, MassActionKind> m_settledPhases;

    // StopAndRemove.cpp
    QCoro::Task<> carryOutStopAndRemove(MutationGuard guard, MassAction::RemoveWorktree removal);
    /// These two give the refusal, or nothing when the action may go on.
    QCoro::Task<std::optional<QString>> stopForRemoval(MassAction::RemoveWorktree removal, AppSettings scanSettings);
    QCoro::Task<std::optional<QString>> waitUntilRemovable(MassAction::RemoveWorktree removal,
                                                           AppSettings scanSettings);
    QCoro::Task<MassActionStatus> removeStoppedWorktree(MassAction::RemoveWorktree removal, AppSettings scanSettings);

    // MassCleanup.cpp
    QCoro::Task<> carryOutMassCleanup(MutationGuard guard, QList<MassActionItem> items);
    QCoro::Task<TrashMove::Outcome> runMassItem(MassActionItem item, SnapshotScanResult evidence,
                                                std::optional<DiskScanResult> reviewed);
    /// Writes a line in the removal log for each of the processes, at the worktree's path, once it has ended.
    QCoro::Task<> recordEndedProcesses(QString path, QList<ProcessListener> asked);
    void setMassStatus(const QString &id, const MassActionStatus &status);

    // EndLeftovers.cpp
    QCoro::Task<> carryOutLeftoverEnds(MutationGuard guard, QList<NamedLeftover> reviewed);
    QCoro::Task<MassActionStatus> endLeftover(LeftoverTarget target);

    // IgnoreLists.cpp
    /// Tells the user when it is not so.
    bool mayEditIgnoreLists();

    // Suggestions.cpp
    struct ProtectionKey {
        QStringList worktrees;
        QStringList protectedPaths;
        std::optional<QDateTime> scannedAt;

        bool operator==(const ProtectionKey &) const = default;
    };
    QSet<QString> protectedSafeWorktrees() const;
    /// The safe worktrees of the triage that the checks of the move have not cleared for the scan of now.
    QSet<QString> worktreesNotClearedByChecks() const;
    QCoro::Task<> renewMachineUse();
    CachedWithFigures<CleanupTriage> m_triage;
    CachedWithFigures<CleanupPlan, PlanKey> m_planCache;
    Cached<QSet<QString>, ProtectionKey> m_protectedWorktrees;
    /// When the latest reading began. Nothing before the first.
    std::optional<QDateTime> m_machineUseReadAt;
    mutable QTimer m_machineUseRenewal;

    // SmartScan.cpp
    QCoro::Task<> runSmartScan(quint64 number);
    void finishSmartCleanIfNeeded();
    void loadSmartScanHistory();
    /// Tells the user and logs when the file could not be written.
    void saveSmartScanHistory();
    /// Tells the latest Smart Scan from one that was cancelled and still waits.
    quint64 m_smartScanNumber = 0;

    // Mutations.cpp
    void setPhase(const QString &key, const QString &label);
    void clearPhase(const QString &key);
    void clearPhasesOfEndedProcesses();
};
