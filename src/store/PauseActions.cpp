#include "base/Files.h"
#include "base/Lists.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "store/AppState.h"

namespace {

struct ScopeResult {
    QString label;
    ActionMessage message;

    bool isFailure() const { return message.kind == ActionMessage::Kind::failure; }
    bool isSuccess() const { return message.kind == ActionMessage::Kind::success; }
    QString line() const { return label + u": "_s + message.detail; }
};

struct SavedOutcome {
    RuntimeActionOutcome outcome;
    Result<> saved;
};

QString phaseKeyOf(const RuntimeScope &scope, const SnapshotScanResult &snapshot)
{
    const ProjectSnapshot *const project = snapshot.project(scope.projectID);
    return scope.worktreePath.value_or(project ? project->rootPath : scope.projectID);
}

QString labelOf(const RuntimeScope &scope, const SnapshotScanResult &snapshot)
{
    const ProjectSnapshot *const project = snapshot.project(scope.projectID);
    const QString name = project ? project->name : scope.projectID;
    return scope.worktreePath ? name + u" / "_s + lastPathComponent(*scope.worktreePath) : name;
}

ActionMessage summaryOf(RuntimeTransition transition, const QList<ScopeResult> &results)
{
    if (results.size() == 1)
        return results.first().message;

    const bool isPause = transition == RuntimeTransition::pause;
    if (const auto failed = filtered(results, &ScopeResult::isFailure); !failed.isEmpty()) {
        const QString count = u"%1 of %2 runtime scopes need attention. "_s.arg(failed.size()).arg(results.size());
        return ActionMessage::failure(isPause ? u"Pause incomplete"_s : u"Resume incomplete"_s,
                                      count + mapped(failed, &ScopeResult::line).join(u' '));
    }
    const QString detail = mapped(results, &ScopeResult::line).join(u' ');
    if (std::ranges::any_of(results, &ScopeResult::isSuccess))
        return ActionMessage::success(isPause ? u"Paused"_s : u"Resumed"_s, detail);
    return ActionMessage::info(isPause ? u"Nothing to pause"_s : u"Resumed"_s, detail);
}

ActionMessage unsavedRegistry(const ActionMessage &summary, const QString &error)
{
    return ActionMessage::failure(
        u"Pause record not saved"_s,
        u"%1 The record of what is paused could not be saved (%2), so resume it before you quit Velk Zeduv."_s.arg(
            summary.detail, error));
}

Result<> savePauseRegistry(const QString &path, const PauseRegistry &registry)
{
    Result<> saved = writeFileAtomically(path, registry.encode());
    if (!saved)
        Log::error(u"the pause registry could not be saved: "_s + saved.error());
    return saved;
}

/// What the scope holds paused in the registry: the pids and the containers.
QString heldBy(const RuntimeScope &scope, const PauseRegistry &registry)
{
    const QString owner = scope.ownerKey();
    const auto owns = [&](const auto &receipt) { return receipt.owners.contains(owner); };
    QStringList parts;
    if (const auto processes = filtered(registry.processes, owns); !processes.isEmpty()) {
        parts << u"pids "_s + mapped(processes, [](const PausedProcessIdentity &process) {
                                  return QString::number(process.pid);
                              }).join(u", ");
    }
    if (const auto containers = filtered(registry.containers, owns); !containers.isEmpty())
        parts << u"containers "_s + mapped(containers, &PausedContainerIdentity::name).join(u", ");
    return parts.isEmpty() ? u"nothing paused"_s : parts.join(u"; ");
}

/// A pause names what it paused, and a resume what it found paused.
void logTransition(RuntimeTransition transition, const QString &label, const RuntimeScope &scope,
                   const PauseRegistry &registry, const ActionMessage &message)
{
    const QString line = u"%1 %2 (%3): %4: %5"_s.arg(transition == RuntimeTransition::pause ? u"pause"_s : u"resume"_s,
                                                     label, heldBy(scope, registry), message.title, message.detail);
    if (message.kind == ActionMessage::Kind::failure)
        Log::error(line);
    else
        Log::info(line);
}

} // namespace

void AppState::pauseAllRunning()
{
    const auto isRunning = [](const WorkspaceRow &row) { return row.runtime.activeRuntimeCount() > 0; };
    performRuntimeActions(RuntimeTransition::pause, mapped(filtered(rows(), isRunning), &WorkspaceRow::scope));
}

void AppState::resumeAllPaused()
{
    const auto hasWorktree = [](const WorkspaceRow &row) { return row.worktree.has_value(); };
    QList<RuntimeScope> scopes = mapped(filtered(rows(), hasWorktree), &WorkspaceRow::scope);
    scopes += mapped(mapped(projects(), &ProjectSnapshot::id), RuntimeScope::project);
    // What has left the snapshot is frozen all the same.
    scopes += pauseRegistry().owningScopes();
    performRuntimeActions(RuntimeTransition::resume,
                          filtered(scopes, [this](const RuntimeScope &scope) { return scopeOwnsPause(scope); }));
}

bool AppState::scopeOwnsPause(const RuntimeScope &scope) const
{
    const auto isOwned = [key = scope.ownerKey()](const auto &receipt) { return receipt.owners.contains(key); };
    return std::ranges::any_of(pauseRegistry().containers, isOwned)
        || std::ranges::any_of(pauseRegistry().processes, isOwned);
}

QCoro::Task<> AppState::performRuntimeActions(RuntimeTransition transition, QList<RuntimeScope> scopes)
{
    scopes = withoutRepeats(scopes);
    if (scopes.isEmpty())
        co_return;
    const QString title = transition == RuntimeTransition::pause ? u"Pausing runtime"_s : u"Resuming runtime"_s;
    const auto guard = holdMutation(title);
    if (!guard)
        co_return;

    const QStringList ownerKeys = mapped(scopes, &RuntimeScope::ownerKey);
    const QStringList phaseKeys =
        mapped(scopes, [this](const RuntimeScope &scope) { return phaseKeyOf(scope, snapshot()); });
    runtimeActionScopes.set({ownerKeys.begin(), ownerKeys.end()});
    for (const QString &key : phaseKeys)
        setPhase(key, title + u'…');

    actionMessage.set(co_await transitionScopes(transition, scopes));

    runtimeActionScopes.set({});
    for (const QString &key : phaseKeys)
        clearPhase(key);
}

QCoro::Task<ActionMessage> AppState::transitionScopes(RuntimeTransition transition, QList<RuntimeScope> scopes)
{
    // The worker saves the receipts itself, so that quitting in the middle leaves nothing frozen without one.
    const auto transitionAndSave = [transition, operation = m_operations.runtimeOperation, scanSettings = settings(),
                                    path = pauseRegistryURL()](const RuntimeScope &scope,
                                                               const PauseRegistry &registry) {
        const RuntimeActionOutcome outcome = operation(transition, scope, scanSettings, registry);
        return SavedOutcome{outcome, savePauseRegistry(path, outcome.registry)};
    };

    QList<ScopeResult> results;
    Result<> lastSave;
    for (const RuntimeScope &scope : std::as_const(scopes)) {
        const QString label = labelOf(scope, snapshot());
        const PauseRegistry before = pauseRegistry();
        const SavedOutcome step = co_await uninterrupted(transitionAndSave, scope, before);
        logTransition(transition, label, scope, transition == RuntimeTransition::pause ? step.outcome.registry : before,
                      step.outcome.message);
        pauseRegistry.set(step.outcome.registry);
        apply(step.outcome.scanResult);
        results.append({label, step.outcome.message});
        lastSave = step.saved;
    }
    const ActionMessage summary = summaryOf(transition, results);
    // Receipts that outlive their pause do no harm. A pause that outlives its receipts does.
    co_return lastSave || pauseRegistry().isEmpty() ? summary : unsavedRegistry(summary, lastSave.error());
}
