#include "base/Files.h"
#include "base/Log.h"
#include "store/AppState.h"

namespace {

constexpr std::chrono::milliseconds diskScanMaxAge = 30min;
constexpr std::chrono::milliseconds resultsMaxAge = 60s;
/// How often the flow looks whether the store's scan has ended; it follows that scan and never awaits it.
constexpr std::chrono::milliseconds scanCheckInterval = 150ms;

/// A date after now, from a clock that ran ahead and was set back, is as old as can be.
bool isOlderThan(const QDateTime &date, std::chrono::milliseconds age, const QDateTime &now)
{
    const qint64 elapsed = date.msecsTo(now);
    return elapsed < 0 || elapsed > age.count();
}

} // namespace

void AppState::startSmartScan()
{
    if (smartScanStage() == SmartScanStage::scanning || smartScanStage() == SmartScanStage::cleaning
        || isMutationInProgress())
        return;
    lookAtSettingsFile();
    smartScanStage.set(SmartScanStage::scanning);
    smartScanExcluded.set({});
    smartScanSkippedCategories.set({});
    smartScanReport.set(std::nullopt);
    runSmartScan(++m_smartScanNumber);
}

QCoro::Task<> AppState::runSmartScan(quint64 number)
{
    const auto isAtRest = [this] { return !isRefreshing() && !isReadingMachineUse(); };
    const auto isWanted = [&] { return number == m_smartScanNumber && smartScanStage() == SmartScanStage::scanning; };

    co_await until(isAtRest, std::nullopt, scanCheckInterval);
    if (!isWanted())
        co_return;
    refresh();
    co_await until(isAtRest, std::nullopt, scanCheckInterval);
    if (!isWanted())
        co_return;
    // The plan that it shows is the move's own from the start.
    co_await until([this] { return hasTrashVerdicts(); }, std::nullopt, scanCheckInterval);
    if (!isWanted())
        co_return;

    if (!diskScan() || isOlderThan(diskScan()->scannedAt, diskScanMaxAge, now()))
        runDiskScan();
    smartScanHistory.edit([this](SmartScanHistory &history) { history.lastScanAt = now(); });
    saveSmartScanHistory();
    smartScanStage.set(SmartScanStage::results);
}

void AppState::cancelSmartScan()
{
    smartScanStage.set(SmartScanStage::ready);
}

void AppState::showSmartScanResults()
{
    if (smartScanStage() != SmartScanStage::ready && smartScanStage() != SmartScanStage::done)
        return;
    if (!lastRefresh()) {
        startSmartScan();
        return;
    }
    lookAtSettingsFile();
    smartScanStage.set(SmartScanStage::results);
    if (!lastFullScanAt() || isOlderThan(*lastFullScanAt(), resultsMaxAge, now()))
        refresh();
}

QSet<QString> AppState::smartScanSelection(const CleanupPlan &plan) const
{
    QSet<QString> selected;
    for (const CleanupPlanItem &item : plan.items) {
        if (!smartScanExcluded().contains(item.id) && !smartScanSkippedCategories().contains(item.category))
            selected << item.id;
    }
    return selected;
}

void AppState::startSmartClean()
{
    // What the user reviewed was planned with the settings of before. The plan shows anew, and waits for a second look.
    if (lookAtSettingsFile())
        return;
    const CleanupPlan plan = cleanupPlan();
    if (startMassCleanup(plan.actionItems(smartScanSelection(plan))))
        smartScanStage.set(SmartScanStage::cleaning);
}

void AppState::finishSmartCleanIfNeeded()
{
    if (smartScanStage() != SmartScanStage::cleaning || !massCleanupRun())
        return;
    const auto report = SmartScanReport::of(*massCleanupRun(), now());
    smartScanReport.set(report);
    if (!report.done.isEmpty()) {
        smartScanHistory.edit([&](SmartScanHistory &history) {
            history.lastCleanAt = report.finishedAt;
            history.lastFreedBytes = report.freedBytes;
            history.totalFreedBytes += report.freedBytes;
        });
        saveSmartScanHistory();
    }
    smartScanStage.set(SmartScanStage::done);
}

void AppState::finishSmartScan()
{
    massCleanupRun.set(std::nullopt);
    smartScanReport.set(std::nullopt);
    smartScanStage.set(SmartScanStage::ready);
}

void AppState::loadSmartScanHistory()
{
    const QByteArray contents = readFile(supportFile(SmartScanHistory::fileName)).value_or("");
    smartScanHistory.set(SmartScanHistory::decode(contents).value_or(SmartScanHistory()));
}

void AppState::saveSmartScanHistory()
{
    // Nothing else depends on the file, and the next change writes all of it again.
    const Result<> written = writeFileAtomically(supportFile(SmartScanHistory::fileName), smartScanHistory().encode());
    if (written)
        return;
    Log::error(u"the Smart Scan history could not be saved: "_s + written.error());
    actionMessage.set(ActionMessage::failure(
        u"Smart Scan history not saved"_s,
        u"When Smart Scan last ran and what it freed are kept only until Velk Zeduv quits, because %1 could not be "
        u"written: %2."_s.arg(SmartScanHistory::fileName, written.error())));
}
