#include "base/Files.h"
#include "base/Log.h"
#include "model/Formatters.h"
#include "model/Wording.h"
#include "store/AppState.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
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

/// What the running window says when the file changed under it and could not be read.
QString unreadableWhileRunningDetail(const QString &keptAt)
{
    return u"Velk Zeduv goes on with the settings it had, and saves them over the file when you change one. "
           u"What the file held is kept at %1."_s.arg(abbreviatedPath(keptAt));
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
    takeInOutsideChanges(SettingsLook::beforeSave);
    renewFromSettings();

    const Result<> written = writeSettings();
    if (written)
        return true;
    Log::error(u"settings could not be saved: "_s + written.error());
    actionMessage.set(
        ActionMessage::failure(u"Settings could not be saved"_s,
                               u"Your changes last only until Velk Zeduv quits, because %1."_s.arg(written.error())));
    return false;
}

void AppState::renewFromSettings()
{
    Wording::setCurrent(settings().plainLanguage);
    raiseDataVersion();
}

void AppState::loadSettings()
{
    AppSettings loaded = readSettings();
    loaded.plainLanguage |= qgetenv("TESSARUNE_PLAIN") == "1";
    Wording::setCurrent(loaded.plainLanguage);
    settings.set(loaded);

    // Editors and atomic writes replace the file, which only the folder's watch sees.
    m_settingsWatcher.addPath(m_host.places.support);
    watchSettingsFile();
    m_settingsSettle.setSingleShot(true);
    m_settingsSettle.setInterval(m_options.settingsSettleDelay);
    m_settingsSettle.callOnTimeout(this, [this] {
        watchSettingsFile();
        lookAtSettingsFile();
    });
    const auto settle = [this] { m_settingsSettle.start(); };
    connect(&m_settingsWatcher, &QFileSystemWatcher::directoryChanged, this, settle);
    connect(&m_settingsWatcher, &QFileSystemWatcher::fileChanged, this, settle);
}

void AppState::watchSettingsFile()
{
    if (!m_settingsWatcher.files().isEmpty())
        m_settingsWatcher.removePaths(m_settingsWatcher.files());
    if (QFileInfo::exists(settingsURL()))
        m_settingsWatcher.addPath(settingsURL());
}

AppSettings AppState::readSettings()
{
    m_settingsOnDisk = readFile(settingsURL());
    m_settingsAsSaved = AppSettings::fallback(m_host.places.home);
    if (!entryExists(settingsURL()))
        return m_settingsAsSaved;

    const auto decoded = m_settingsOnDisk ? AppSettings::decode(*m_settingsOnDisk) : std::nullopt;
    if (!decoded || !decoded->isIntact)
        reportDamagedSettings(m_settingsOnDisk, InPlaceOfDamaged::defaults);
    if (decoded)
        m_settingsAsSaved = decoded->settings;
    return m_settingsAsSaved;
}

bool AppState::lookAtSettingsFile()
{
    if (!takeInOutsideChanges(SettingsLook::whileRunning))
        return false;
    renewFromSettings();
    return true;
}

bool AppState::takeInOutsideChanges(SettingsLook look)
{
    const std::optional<QByteArray> contents = readFile(settingsURL());
    if (contents && contents == m_settingsOnDisk)
        return false;
    if (!contents) {
        // A file that went away holds nothing to keep, and one that we could not read has been told of. At a save, the
        // write finds out whether what stands there can be replaced.
        if (look == SettingsLook::beforeSave || !entryExists(settingsURL()) || m_mustSetSettingsAside)
            return false;
        // Whatever can be read there later is new.
        m_settingsOnDisk.reset();
        Log::warn(u"settings.json was changed outside Velk Zeduv and could not be read"_s);
        reportDamagedSettings(contents, InPlaceOfDamaged::settingsAsTheyWere);
        return false;
    }
    m_settingsOnDisk = contents;
    // What stood there before is gone, and what replaced it is the user's.
    m_mustSetSettingsAside = false;
    const auto decoded = AppSettings::decode(*contents);
    if (!decoded || !decoded->isIntact) {
        Log::warn(u"settings.json was changed outside Velk Zeduv and could not be read"_s);
        reportDamagedSettings(contents, InPlaceOfDamaged::settingsAsTheyWere);
        return false;
    }
    // Written anew with nothing changed, as by a program that formats it.
    if (decoded->settings == m_settingsAsSaved)
        return false;

    const Merge merge = merged(m_settingsAsSaved, settings(), decoded->settings);
    m_settingsAsSaved = decoded->settings;
    const AppSettings before = settings();
    settings.set(merge.settings);
    rescanForChangedSettings(before);

    const bool isSaving = look == SettingsLook::beforeSave;
    QString detail = isSaving ? u"Those changes were kept, and yours were saved on top of them."_s
                              : u"Velk Zeduv uses them from now on."_s;
    if (merge.overrodeOutsideChange) {
        const QString yours = isSaving ? u"yours was saved"_s : u"yours stands"_s;
        const QString copy = supportFile(copyName(u"outside", *contents));
        const bool isKept = bool(writeFileAtomically(copy, *contents));
        detail = isKept ? u"Where both changed the same setting, %1. The file as it was is kept at %2."_s.arg(
                              yours, abbreviatedPath(copy))
                        : u"Where both changed the same setting, %1, and the other value is lost."_s.arg(yours);
    }
    Log::warn(u"settings.json was changed outside Velk Zeduv; "_s + detail);
    actionMessage.set(ActionMessage::info(u"Settings were changed outside Velk Zeduv"_s, detail));
    return settings() != before;
}

void AppState::rescanForChangedSettings(const AppSettings &before)
{
    const AppSettings &now = settings();
    if (!before.scansAlike(now))
        refresh();
    if (before.diskIgnoredCacheNames != now.diskIgnoredCacheNames
        || before.diskProtectedPaths != now.diskProtectedPaths) {
        // A result that offers what is protected now is never shown.
        diskScan.set(std::nullopt);
        runDiskScan();
    }
    if (before.refreshIntervalSeconds != now.refreshIntervalSeconds)
        restartAutomaticRefresh();
}

void AppState::reportDamagedSettings(const std::optional<QByteArray> &contents, InPlaceOfDamaged standIn)
{
    const QString copy = supportFile(damagedCopyName(contents.value_or("")));
    m_mustSetSettingsAside = !contents || !writeFileAtomically(copy, *contents);
    const QString kept = m_mustSetSettingsAside ? settingsURL() : copy;

    Log::error(u"settings could not be read; the file is kept at "_s + kept);
    actionMessage.set(ActionMessage::failure(AppSettings::unreadableTitle.toString(),
                                             standIn == InPlaceOfDamaged::defaults
                                                 ? AppSettings::unreadableDetail(kept)
                                                 : unreadableWhileRunningDetail(kept)));
}

Result<> AppState::writeSettings()
{
    if (m_mustSetSettingsAside) {
        const QString aside = supportFile(damagedCopyName(QUuid::createUuid().toByteArray()));
        if (std::rename(QFile::encodeName(settingsURL()), QFile::encodeName(aside)) == 0)
            Log::warn(u"the unreadable settings were moved to "_s + aside);
        else if (const int error = errno; error != ENOENT)
            return Failure{u"the unreadable settings file could not be set aside: "_s + errorText(error)};
        m_mustSetSettingsAside = false;
    }
    const QByteArray contents = settings().encode();
    const Result<> written = writeFileAtomically(settingsURL(), contents);
    if (!written)
        return Failure{u"%1 could not be written: %2"_s.arg(AppSettings::fileName, written.error())};
    m_settingsOnDisk = contents;
    m_settingsAsSaved = settings();
    return {};
}
