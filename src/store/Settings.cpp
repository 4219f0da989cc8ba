#include "base/Files.h"
#include "base/Log.h"
#include "model/Wording.h"
#include "store/AppState.h"

#include <QCryptographicHash>
#include <QFile>

#include <cerrno>
#include <cstdio>

namespace {

/// The same contents get the same name, so that starting again adds no second copy.
QString damagedCopyName(const QByteArray &contents)
{
    constexpr int markLength = 8;
    const QByteArray mark = QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex().left(markLength);
    return u"settings.damaged-%1.json"_s.arg(QLatin1StringView(mark));
}

} // namespace

bool AppState::saveSettings()
{
    Wording::setCurrent(settings().plainLanguage);
    raiseDataVersion();
    followInsightChecks();

    const Result<> written = writeSettings();
    if (written)
        return true;
    Log::error(u"settings could not be saved: "_s + written.error());
    actionMessage.set(ActionMessage::failure(u"Settings could not be saved"_s,
                                             u"Your changes last only until Velk Zeduv quits. "_s + written.error()));
    return false;
}

void AppState::loadSettings()
{
    AppSettings loaded = readSettings();
    loaded.plainLanguage |= qgetenv("TESSARUNE_PLAIN") == "1";
    Wording::setCurrent(loaded.plainLanguage);
    settings.set(loaded);
}

AppSettings AppState::readSettings()
{
    if (!entryExists(settingsURL()))
        return AppSettings::fallback(m_host.places.home);

    const auto contents = readFile(settingsURL());
    const auto decoded = contents ? AppSettings::decode(*contents) : std::nullopt;
    if (!decoded || !decoded->isIntact)
        reportDamagedSettings(contents);
    return decoded ? decoded->settings : AppSettings::fallback(m_host.places.home);
}

void AppState::reportDamagedSettings(const std::optional<QByteArray> &contents)
{
    const QString copy = supportFile(damagedCopyName(contents.value_or("")));
    m_mustSetSettingsAside = !contents || !writeFileAtomically(copy, *contents);
    const QString kept = m_mustSetSettingsAside ? settingsURL() : copy;

    Log::error(u"settings could not be read; the file is kept at "_s + kept);
    actionMessage.set(
        ActionMessage::failure(AppSettings::unreadableTitle.toString(), AppSettings::unreadableDetail(kept)));
}

Result<> AppState::writeSettings()
{
    if (m_mustSetSettingsAside) {
        const QString aside = supportFile(damagedCopyName(QUuid::createUuid().toByteArray()));
        if (std::rename(QFile::encodeName(settingsURL()), QFile::encodeName(aside)) == 0)
            Log::warn(u"the unreadable settings were moved to "_s + aside);
        else if (const int error = errno; error != ENOENT)
            return Failure{u"The unreadable settings file could not be set aside: "_s + errorText(error)};
        m_mustSetSettingsAside = false;
    }
    return writeFileAtomically(settingsURL(), settings().encode());
}
