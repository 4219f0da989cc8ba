#include "base/Files.h"
#include "platform/Words.h"
#include "runtime/InspectedContainer.h"
#include "runtime/InspectedProcess.h"
#include "runtime/RuntimeActionController.h"
#include "scan/SnapshotScanner.h"

namespace {

/// What became of one receipt.
struct Thaw {
    enum class Receipt { redeemed, dropped, kept };

    Receipt receipt = Receipt::dropped;
    std::optional<QString> problem;

    static Thaw resumed() { return {Receipt::redeemed}; }
    static Thaw needless() { return {Receipt::dropped}; }
    static Thaw stale(const QString &problem) { return {Receipt::dropped, problem}; }
    static Thaw postponed(const QString &problem) { return {Receipt::kept, problem}; }
};

Thaw thaw(const Host &host, const PausedContainerIdentity &receipt)
{
    if (!host.programs.find(Tool::docker))
        return Thaw::postponed(u"Docker is unavailable for %1."_s.arg(receipt.name));
    const auto container = inspectContainer(host, receipt.id);
    if (!container && containerIsMissing(host, receipt.id))
        return Thaw::needless();
    if (!container) {
        return Thaw::postponed(
            u"Could not verify %1. Its pause receipt was kept; retry Resume when Docker is available."_s.arg(
                receipt.name));
    }
    if (!container->is(receipt))
        return Thaw::stale(u"Skipped stale container receipt for %1."_s.arg(receipt.name));
    if (!container->isPaused)
        return Thaw::needless();
    if (!unpauseContainer(host, receipt.id))
        return Thaw::postponed(u"Docker could not resume %1."_s.arg(receipt.name));
    return Thaw::resumed();
}

Thaw thaw(const Host &host, const PausedProcessIdentity &receipt)
{
    const auto unverified = [&] {
        return Thaw::postponed(
            u"Could not verify PID %1. Its pause receipt was kept; retry Resume."_s.arg(receipt.pid));
    };
    const auto stale = [&] { return Thaw::stale(u"Skipped stale PID receipt for %1."_s.arg(receipt.pid)); };

    const auto process = inspectProcess(host, receipt.pid);
    if (!process)
        return host.processes->processIsMissing(receipt.pid) ? Thaw::needless() : unverified();
    if (!process->is(receipt))
        return stale();
    // A folder that was moved or removed under a frozen process must not keep it frozen for good.
    if (process->workingDirectory != receipt.workingDirectory && entryExists(receipt.workingDirectory))
        return process->workingDirectory.isEmpty() ? unverified() : stale();

    // A stop that the process has not taken yet does not show in its state, and continuing cancels that too.
    const bool wasSent = host.processes->signal(process->record.identity(), Signal::resume) == SignalOutcome::sent;
    if (!process->isStopped())
        return Thaw::needless();
    return wasSent ? Thaw::resumed()
                   : Thaw::postponed(platformWords(u"macOS could not resume PID %1."_s).arg(receipt.pid));
}

/// Takes the owner off the receipts, last to first, and gives the number of targets that run again.
template<typename Receipt>
int release(const Host &host, const QString &owner, QList<Receipt> &receipts, QStringList &problems)
{
    int resumed = 0;
    for (qsizetype index = receipts.size() - 1; index >= 0; --index) {
        Receipt &receipt = receipts[index];
        if (!receipt.owners.contains(owner))
            continue;
        if (receipt.owners.size() > 1) {
            receipt.owners.remove(owner);
            continue;
        }
        const Thaw outcome = thaw(host, receipt);
        if (outcome.problem)
            problems << *outcome.problem;
        if (outcome.receipt == Thaw::Receipt::redeemed)
            ++resumed;
        if (outcome.receipt != Thaw::Receipt::kept)
            receipts.removeAt(index);
    }
    return resumed;
}

} // namespace

RuntimeActionOutcome RuntimeActionController::resume(const Host &host, const RuntimeScope &scope,
                                                     const AppSettings &settings, PauseRegistry registry)
{
    QStringList problems;
    const int containers = release(host, scope.ownerKey(), registry.containers, problems);
    const int processes = release(host, scope.ownerKey(), registry.processes, problems);

    const QString done = u"Resumed %1 container(s) and %2 process(es)."_s.arg(containers).arg(processes);
    return {registry, SnapshotScanner(host).scanResult(settings),
            problems.isEmpty() ? ActionMessage::success(u"Resumed"_s, done)
                               : ActionMessage::failure(u"Some could not resume"_s, done + u' ' + problems.join(u' '))};
}
