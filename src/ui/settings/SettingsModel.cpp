#include "ui/settings/SettingsModel.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Text.h"
#include "model/AppSettings.h"
#include "model/Formatters.h"

#include <cmath>

namespace {

QString intervalTitle(qint64 seconds)
{
    if (seconds < 1)
        return u"Manual only"_s;
    return seconds % 60 == 0 ? u"Every %1 minutes"_s.arg(seconds / 60) : u"Every %1 seconds"_s.arg(seconds);
}

QString percentTitle(double percent)
{
    return withDecimals(std::trunc(percent), 0) + u'%';
}

QString hoursTitle(qint64 hours)
{
    return u"%1 h"_s.arg(hours);
}

QString menuBarDisplayTitle(const QString &display)
{
    const QList<MenuOption<QString>> options = menuBarDisplayOptions();
    // "suggestions" is what earlier versions stored for "cleanup".
    const auto *option =
        findBy(options, &MenuOption<QString>::value, display == u"suggestions" ? u"cleanup"_s : display);
    return (option ? *option : options.first()).title;
}

QString foldersLine(const QStringList &folders)
{
    return mapped(folders, abbreviatedPath).join(u"   ");
}

qsizetype dismissedCount(const AppSettings &settings)
{
    const QStringList paths = settings.ignoredCleanupTargets + settings.ignoredAbandonedProjectPaths;
    return sortedUnique(mapped(paths, AppSettings::canonicalCleanupPath)).size();
}

template<typename Value>
QList<MenuOption<Value>> titled(const QList<Value> &values, QString (*title)(Value))
{
    return mapped(values, [title](Value value) { return MenuOption<Value>{value, title(value)}; });
}

} // namespace

SettingsModel settingsModel(const AppSettings &settings)
{
    const QString noun = settings.plainLanguage ? u"project copy"_s : u"worktree"_s;
    return {
        .projectRoots = foldersLine(settings.projectRoots),
        .fullScan = intervalTitle(settings.refreshIntervalSeconds),
        .protectedFolders =
            settings.diskProtectedPaths.isEmpty() ? u"None"_s : foldersLine(settings.diskProtectedPaths),
        .highCPU = percentTitle(settings.highCPUThreshold),
        .highMemory = formattedMemory(settings.highMemoryThresholdBytes),
        .inactivity = hoursTitle(settings.cleanupInactivityHours),
        .dismissedSuggestions = u"Dismissed suggestions: %1"_s.arg(dismissedCount(settings)),
        .menuBarDisplay = menuBarDisplayTitle(settings.menuBarDisplay),
        .staleRuntimeHelp = u"A merged, pushed branch still serving something an hour later. Once a day per %1; "
                            u"the notification's Stop button stops it."_s.arg(noun),
    };
}

QList<MenuOption<qint64>> fullScanOptions()
{
    return titled<qint64>({120, 300, 0}, intervalTitle);
}

QList<MenuOption<double>> highCPUOptions()
{
    return titled<double>({60, 70, 80, 90, 100}, percentTitle);
}

QList<MenuOption<quint64>> highMemoryOptions()
{
    constexpr quint64 gigabyte = quint64(1) << 30;
    return titled<quint64>({gigabyte / 2, gigabyte, 2 * gigabyte, 4 * gigabyte}, formattedMemory);
}

QList<MenuOption<qint64>> inactivityOptions()
{
    return titled<qint64>({6, 12, 24, 48, 72}, hoursTitle);
}

QList<MenuOption<QString>> menuBarDisplayOptions()
{
    return {{u"running"_s, u"Running count"_s},
            {u"cleanup"_s, u"Ready to clean (GB)"_s},
            {u"cpu"_s, u"Live CPU usage"_s},
            {u"memory"_s, u"Memory held"_s},
            {u"icon"_s, u"Icon only"_s}};
}
