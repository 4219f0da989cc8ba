#include "Fuzzer.h"
#include "disk/insight/PullRequestCache.h"
#include "model/AppSettings.h"
#include "model/PauseRegistry.h"
#include "runtime/IdleChats.h"
#include "runtime/Simulators.h"
#include "runtime/StartTimes.h"

void fuzz(const QByteArray &input)
{
    // What we save of settings that we could read, we can read again.
    if (const auto decoded = AppSettings::decode(input)) {
        const auto again = AppSettings::decode(decoded->settings.encode());
        require(again && again->isIntact);
    }
    if (const auto registry = PauseRegistry::decode(input))
        require(PauseRegistry::decode(registry->encode()).has_value());
    if (const auto session = LeftoverScanner::parseSession(input))
        startDate(session->procStart.value_or(QString()), Qt::UTC);
    LeftoverScanner::parseBootedSimulators(input);
    PullRequestCache::parse(input);
}
