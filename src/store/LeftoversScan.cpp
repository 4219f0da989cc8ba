#include "store/AppState.h"

namespace {

constexpr std::chrono::seconds leftoversLifetime = 60s;

} // namespace

QCoro::Task<> AppState::refreshLeftovers(Rescan rescan)
{
    const qint64 age = leftovers() ? leftovers()->scannedAt.secsTo(now()) : leftoversLifetime.count();
    // The age is negative after the clock was set back.
    const bool isFresh = age >= 0 && age < leftoversLifetime.count();
    if (m_isScanningLeftovers || (isFresh && rescan != Rescan::forced))
        co_return;

    m_isScanningLeftovers = true;
    const std::optional<LeftoversReport> report = co_await background(m_operations.leftoversOperation, now());
    m_isScanningLeftovers = false;
    if (report) {
        leftovers.set(report);
        raiseDataVersion();
    }
}
