#include "update/Updater.h"

#include "base/Log.h"
#include "base/Paths.h"
#include "platform/UserDefaults.h"
#include "update/CardUpdateDriver.h"
#include "update/FeedClient.h"
#include "update/StagedUpdate.h"

#include <QFileInfo>

namespace {

using Kind = Updater::Outcome::Kind;

constexpr auto automaticCheckInterval = 24h;
constexpr auto longestCheck = 45s;
constexpr auto automaticCheckKey = "checksForUpdatesAutomatically";
/// The version that ended before its window showed here, and that is offered no more.
constexpr auto failedVersionKey = "versionThatCouldNotStart";
/// The versions before and after the update that was installed last, until the new copy has told of it.
constexpr auto updatedFromKey = "updatedFromVersion";
constexpr auto updatedToKey = "updatedToVersion";

bool canReplace(const QString &executable)
{
    return QFileInfo(executable).isWritable() && QFileInfo(parentPath(executable)).isWritable();
}

} // namespace

Updater::Updater(UpdateSource source, Places places, std::function<bool()> mayInstall)
    : m_source(std::move(source)),
      m_places(std::move(places)),
      m_mayInstall(std::move(mayInstall)),
      m_canUpdate(!m_source.feedAddress.isEmpty() && !m_source.publicKey.isEmpty() && canReplace(m_source.executable)),
      m_checksAutomatically(userDefaults(m_places).value(automaticCheckKey, true).toBool())
{
    m_daily.setTimerType(Qt::VeryCoarseTimer);
    m_daily.callOnTimeout(this, &Updater::checkInBackground);
    m_watchdog.setSingleShot(true);
    m_watchdog.callOnTimeout(this, [this] {
        if (m_outcome.kind != Kind::checking)
            return;
        setOutcome(
            Kind::failed,
            u"The update check didn't finish. Try again, or download the latest from %1."_s.arg(downloadSiteAddress()));
    });
}

Updater::~Updater() = default;

QString Updater::currentVersion() const
{
    return m_source.version.isEmpty() ? u"dev"_s : m_source.version;
}

void Updater::setChecksAutomatically(bool isOn)
{
    if (std::exchange(m_checksAutomatically, isOn) == isOn)
        return;
    userDefaults(m_places).setValue(automaticCheckKey, isOn);
    emit changed();
}

void Updater::startAtLaunch()
{
    if (canUpdate())
        removeUnfinishedDownloads(m_source.executable);
    if (start())
        checkInBackground();
}

void Updater::mainWindowHasShown()
{
    // Even a copy that cannot update itself now must not be put back for a trial that it has passed.
    if (!std::exchange(m_hasShownMainWindow, true))
        endUpdateTrial(m_source.executable);
}

void Updater::trialHasFailed(const QString &version)
{
    userDefaults(m_places).setValue(failedVersionKey, version);
    m_hasBeenPutBack = true;
    m_note = u"Velk Zeduv %1 could not start: it ended before its window showed, so the version before it, %2, runs "
             u"again."_s.arg(version, currentVersion());
    emit changed();
}

std::optional<QString> Updater::takeCompletedUpdate()
{
    QSettings defaults = userDefaults(m_places);
    const QString from = defaults.value(updatedFromKey).toString();
    const QString to = defaults.value(updatedToKey).toString();
    defaults.remove(updatedFromKey);
    defaults.remove(updatedToKey);
    // The copy that was put back, after an update that could not start, is not the update.
    if (from.isEmpty() || to != currentVersion())
        return std::nullopt;
    m_note = u"Velk Zeduv was updated from %1 to %2."_s.arg(from, to);
    emit changed();
    return from;
}

void Updater::checkNow()
{
    if (!canUpdate()) {
        return setOutcome(Kind::failed,
                          u"This copy can't update itself. Download the latest from %1."_s.arg(downloadSiteAddress()));
    }
    if (!start())
        return;
    setOutcome(Kind::checking, u"Checking…"_s);
    m_watchdog.start(longestCheck);
    m_frameworkUpdater->check();
}

void Updater::respond(UpdateChoice choice)
{
    const auto install = std::exchange(m_answer, nullptr);
    if (!install)
        return;
    if (choice == UpdateChoice::later)
        return clearOffer();
    progressed(UpdatePrompt::Phase::downloading);
    install();
}

bool Updater::couldNotStart(const Release &release) const
{
    return release.version == userDefaults(m_places).value(failedVersionKey).toString();
}

void Updater::offer(const Release &release, std::function<void()> install)
{
    // Installing it again would only end the same way.
    if (couldNotStart(release))
        return clearOffer();
    m_answer = std::move(install);
    m_prompt = UpdatePrompt{release.version, UpdatePrompt::summary(release.notes)};
    emit changed();
}

void Updater::progressed(UpdatePrompt::Phase phase, std::optional<double> fraction, bool isWaiting)
{
    if (!m_prompt)
        return;
    m_prompt->phase = phase;
    m_prompt->fraction = fraction;
    m_prompt->isWaiting = isWaiting;
    emit changed();
}

void Updater::clearOffer()
{
    m_answer = nullptr;
    m_prompt.reset();
    emit changed();
}

bool Updater::start()
{
    if (!canUpdate() || m_frameworkUpdater)
        return canUpdate();

    auto client = std::make_unique<FeedClient>(m_source, m_mayInstall);
    if (const auto valid = client->validate(); !valid) {
        Log::info(u"updater: could not start: "_s + valid.error());
        setOutcome(Kind::failed, valid.error());
        return false;
    }
    m_frameworkUpdater = std::move(client);
    m_driver = std::make_unique<CardUpdateDriver>(*m_frameworkUpdater, *this);
    follow(*m_frameworkUpdater);
    m_daily.start(automaticCheckInterval);
    return true;
}

void Updater::follow(const FeedClient &client)
{
    connect(&client, &FeedClient::foundNothing, this, [this] {
        m_pending.reset();
        setOutcome(Kind::upToDate, u"Velk Zeduv is up to date."_s);
    });
    connect(&client, &FeedClient::found, this, [this](const Release &release) {
        if (couldNotStart(release)) {
            m_pending.reset();
            Log::info(u"updater: %1 is not offered, since it could not start here"_s.arg(release.version));
            // The note says already why, right before this sentence.
            const QString why = m_hasBeenPutBack ? u"Velk Zeduv %1 is not offered again."_s
                                                 : u"Velk Zeduv %1 could not start here before, so it is not offered "
                                                   u"again."_s;
            return setOutcome(Kind::failed,
                              why.arg(release.version) + u" Download the latest from %1."_s.arg(downloadSiteAddress()));
        }
        m_pending = release.version;
        setOutcome(Kind::found, u"Version %1 is ready to install."_s.arg(release.version));
    });
    connect(&client, &FeedClient::aborted, this, [this](const UpdateError &error) {
        Log::info(u"updater: aborted (%1): %2"_s.arg(QString::number(int(error.code)), error.description));
        if (error.code != UpdateError::Code::unreachable)
            return setOutcome(Kind::failed, error.description);
        setOutcome(Kind::unreachable,
                   u"Couldn't reach %1. Velk Zeduv will try again on its own."_s.arg(downloadSiteAddress()));
    });
    connect(&client, &FeedClient::installed, this, [this] {
        const QString version = m_pending.value_or(QString());
        Log::info(u"updater: installed "_s + version);
        QSettings defaults = userDefaults(m_places);
        defaults.setValue(updatedFromKey, currentVersion());
        defaults.setValue(updatedToKey, version);
        defaults.sync();
        emit installed(m_source.executable, version);
    });
}

void Updater::checkInBackground()
{
    if (m_checksAutomatically && !m_prompt)
        m_frameworkUpdater->check();
}

void Updater::setOutcome(Outcome::Kind kind, const QString &message)
{
    m_outcome = {kind, message};
    emit changed();
}
