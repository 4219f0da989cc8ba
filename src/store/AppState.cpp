#include "store/AppState.h"

#include "base/Files.h"
#include "base/Log.h"
#include "cleanup/TrashMove.h"
#include "disk/insight/PresentFacts.h"
#include "disk/insight/ReportFile.h"
#include "update/Updater.h"

#include <QDir>

AppState::AppState(Host host, StoreOptions options) : m_host(std::move(host)), m_options(std::move(options))
{
    m_host.places.support = m_options.supportDirectory.value_or(m_host.places.support);
    m_options.runtimeSettleAttempts = std::max(1, m_options.runtimeSettleAttempts);
    m_operations = m_options.operations.completed(m_host);
    QDir().mkpath(m_host.places.support);
    for (const QString &name : removeInterruptedWrites(m_host.places.support, {u"*.json"_s}))
        Log::info(u"removed %1, which a save that was cut short left behind"_s.arg(name));
    // Before any scan, whose fix of a broken record could drop the record of a worktree put back here.
    const QStringList cutShort =
        m_host.trash ? TrashMove::finishInterrupted(m_host.places.support, *m_host.trash) : QStringList();
    m_updater =
        std::make_unique<Updater>(m_options.updateSource, m_host.places, [this] { return !isMutationInProgress(); });
    connect(m_updater.get(), &Updater::changed, this, &AppState::markChanged);
    m_machineUseRenewal.setSingleShot(true);
    m_machineUseRenewal.callOnTimeout(this, [this] { renewMachineUse(); });

    // A saved report's verdicts are a past run's: nothing in it is safe until the checks are asked again, after the
    // first scan.
    diskInsight.set(loadReport(m_host.places.support));
    diskInsight.edit([](std::optional<DiskInsightReport> &report) {
        if (report)
            setTrashVerdicts(report->worktrees, {});
    });
    loadSettings();
    // Settings that could not be read are told of first; the session log has the moves all the same.
    if (!cutShort.isEmpty() && !actionMessage())
        actionMessage.set(ActionMessage::info(u"A clean was cut short"_s, cutShort.join(u' ')));

    pauseRegistry.set(PauseRegistry::decode(readFile(pauseRegistryURL()).value_or("")).value_or(PauseRegistry()));
    hygieneLog.set(HygieneLog::decode(readFile(supportFile(HygieneLog::fileName)).value_or("")).value_or(HygieneLog()));
    loadSmartScanHistory();
}

AppState::~AppState()
{
    endTasks();
}

QString AppState::supportFile(QStringView name) const
{
    return m_host.places.support + u'/' + name.toString();
}

QString AppState::pauseRegistryURL() const
{
    return supportFile(u"pause-registry.json");
}
