#include "model/AppSettings.h"

#include "base/Json.h"
#include "base/Overloaded.h"
#include "base/Paths.h"
#include "model/Formatters.h"

#include <QJsonDocument>

#include <algorithm>

namespace {

/// Earlier versions scanned every few seconds; a full scan is too heavy for that.
constexpr qint64 shortestRefreshSeconds = 120;

template<typename Settings, typename Visit>
void forEachKey(Settings &settings, Visit visit)
{
    visit(u"projectRoots", settings.projectRoots);
    visit(u"refreshIntervalSeconds", settings.refreshIntervalSeconds);
    visit(u"fetchesRemotesForMergeDetection", settings.fetchesRemotesForMergeDetection);
    visit(u"diskProtectedPaths", settings.diskProtectedPaths);
    visit(u"diskIgnoredCacheNames", settings.diskIgnoredCacheNames);
    visit(u"ignoredCleanupTargets", settings.ignoredCleanupTargets);
    visit(u"ignoredAbandonedProjectPaths", settings.ignoredAbandonedProjectPaths);
    visit(u"highCPUThreshold", settings.highCPUThreshold);
    visit(u"highMemoryThresholdBytes", settings.highMemoryThresholdBytes);
    visit(u"cleanupInactivityHours", settings.cleanupInactivityHours);
    visit(u"plainLanguage", settings.plainLanguage);
    visit(u"menuBarDisplay", settings.menuBarDisplay);
    visit(u"showsRunningCountInMenuBar", settings.showsRunningCountInMenuBar);
    visit(u"notifiesOnHighCPU", settings.notifiesOnHighCPU);
    visit(u"notifiesOnStaleRuntime", settings.notifiesOnStaleRuntime);
}

bool listsPath(const QStringList &entries, const QString &path)
{
    if (entries.isEmpty() || path.isEmpty())
        return false;
    const QString canonical = AppSettings::canonicalCleanupPath(path);
    return std::ranges::any_of(
        entries, [&](const QString &entry) { return AppSettings::canonicalCleanupPath(entry) == canonical; });
}

} // namespace

AppSettings AppSettings::fallback(const QString &home)
{
    // Without a home folder the folders below it are none, not folders at the root.
    if (home.isEmpty())
        return {};
    return {.projectRoots = {home + u"/Work/upstream"_s, home + u"/Work"_s}};
}

QString AppSettings::unreadableDetail(const QString &keptAt)
{
    return u"Defaults stand in for what was damaged, so check your never-clean folders before you clean. "
           u"The file is kept at %1."_s.arg(abbreviatedPath(keptAt));
}

std::optional<AppSettings::Decoded> AppSettings::decode(const QByteArray &bytes)
{
    const auto object = parseJsonObject(bytes);
    if (!object)
        return std::nullopt;
    JsonReader reader(*object);
    if (!reader.optional<QStringList>(u"projectRoots"))
        return std::nullopt;

    AppSettings settings{.unknownKeys = *object};
    forEachKey(settings, [&]<typename Value>(QStringView key, Value &field) {
        field = reader.optional<Value>(key).value_or(field);
        settings.unknownKeys.remove(key);
    });
    if (settings.refreshIntervalSeconds >= 1 && settings.refreshIntervalSeconds < shortestRefreshSeconds)
        settings.refreshIntervalSeconds = AppSettings().refreshIntervalSeconds;
    if (!reader.optional<QString>(u"menuBarDisplay") && !settings.showsRunningCountInMenuBar)
        settings.menuBarDisplay = u"icon"_s;
    return Decoded{settings, reader.isValid()};
}

QByteArray AppSettings::encode() const
{
    QJsonObject object = unknownKeys;
    forEachKey(*this,
               Overloaded{
                   [&](QStringView key, const QStringList &texts) { object[key] = QJsonArray::fromStringList(texts); },
                   [&](QStringView key, const quint64 &bytes) { object[key] = jsonBytes(bytes); },
                   [&](QStringView key, const auto &value) { object[key] = value; },
               });
    return QJsonDocument(object).toJson();
}

QString AppSettings::canonicalCleanupPath(const QString &path)
{
    return normalizedPath(path);
}

bool AppSettings::isCleanupTargetIgnored(const QString &path) const
{
    return listsPath(ignoredCleanupTargets, path);
}

bool AppSettings::isAbandonedProjectIgnored(const QString &path) const
{
    return isCleanupTargetIgnored(path) || listsPath(ignoredAbandonedProjectPaths, path);
}

bool AppSettings::scansAlike(const AppSettings &other) const
{
    return projectRoots == other.projectRoots && cleanupInactivityHours == other.cleanupInactivityHours
        && fetchesRemotesForMergeDetection == other.fetchesRemotesForMergeDetection;
}
