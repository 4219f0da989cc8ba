#include "base/Files.h"
#include "base/Log.h"
#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>

#include <cerrno>
#include <cstdio>

namespace {

/// The same contents get the same name, so that starting again adds no second copy.
QString copyName(QStringView kind, const QByteArray &contents)
{
    constexpr int markLength = 8;
    const QByteArray mark = QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex().left(markLength);
    return u"settings.%1-%2.json"_s.arg(kind, QLatin1StringView(mark));
}

QString damagedCopyName(const QByteArray &contents)
{
    return copyName(u"damaged", contents);
}

QJsonObject objectOf(const AppSettings &settings)
{
    return QJsonDocument::fromJson(settings.encode()).object();
}

struct Merge {
    AppSettings settings;
    /// A key that both changed now holds the window's value, and the outside one is gone from the file.
    bool overrodeOutsideChange = false;
};

/// The settings that another program wrote, with what the window changed since `base` on top, key by key.
Merge merged(const AppSettings &base, const AppSettings &ours, const AppSettings &theirs)
{
    const QJsonObject before = objectOf(base);
    const QJsonObject mine = objectOf(ours);
    QJsonObject result = objectOf(theirs);
    bool overrode = false;
    QStringList keys = before.keys() + mine.keys();
    keys.removeDuplicates();
    for (const QString &key : std::as_const(keys)) {
        if (mine.value(key) == before.value(key))
            continue;
        overrode |= result.value(key) != before.value(key) && result.value(key) != mine.value(key);
        if (mine.contains(key))
            result[key] = mine[key];
        else
            result.remove(key);
    }
    const auto decoded = AppSettings::decode(QJsonDocument(result).toJson());
    return {decoded ? decoded->settings : ours, overrode};
}

} // namespace

bool AppState::saveSettings()
{
    takeInOutsideChanges();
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
    m_settingsOnDisk = readFile(settingsURL());
    m_settingsAsSaved = AppSettings::fallback(m_host.places.home);
    if (!entryExists(settingsURL()))
        return m_settingsAsSaved;

    const auto decoded = m_settingsOnDisk ? AppSettings::decode(*m_settingsOnDisk) : std::nullopt;
    if (!decoded || !decoded->isIntact)
        reportDamagedSettings(m_settingsOnDisk);
    if (decoded)
        m_settingsAsSaved = decoded->settings;
    return m_settingsAsSaved;
}

void AppState::takeInOutsideChanges()
{
    const std::optional<QByteArray> contents = readFile(settingsURL());
    // A file that went away holds nothing to keep.
    if (!contents || contents == m_settingsOnDisk)
        return;
    m_settingsOnDisk = contents;
    // What stood there before is gone, and what replaced it is the user's.
    m_mustSetSettingsAside = false;
    const auto decoded = AppSettings::decode(*contents);
    if (!decoded || !decoded->isIntact) {
        Log::warn(u"settings.json was changed outside Velk Zeduv and could not be read"_s);
        return reportDamagedSettings(contents);
    }

    const Merge merge = merged(m_settingsAsSaved, settings(), decoded->settings);
    settings.set(merge.settings);
    QString detail = u"Those changes were kept, and yours were saved on top of them."_s;
    if (merge.overrodeOutsideChange) {
        const QString copy = supportFile(copyName(u"outside", *contents));
        const bool isKept = bool(writeFileAtomically(copy, *contents));
        detail = isKept
            ? u"Where both changed the same setting, yours was saved. The file as it was is kept at %1."_s.arg(
                  abbreviatedPath(copy))
            : u"Where both changed the same setting, yours was saved, and the other value is lost."_s;
    }
    Log::warn(u"settings.json was changed outside Velk Zeduv; "_s + detail);
    actionMessage.set(ActionMessage::info(u"Settings were changed outside Velk Zeduv"_s, detail));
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
    const QByteArray contents = settings().encode();
    Result<> written = writeFileAtomically(settingsURL(), contents);
    if (written) {
        m_settingsOnDisk = contents;
        m_settingsAsSaved = settings();
    }
    return written;
}
