#include "store/AppState.h"

namespace {

void removePath(QStringList &entries, const QString &path)
{
    const QString canonical = AppSettings::canonicalCleanupPath(path);
    entries.removeIf([&](const QString &entry) { return AppSettings::canonicalCleanupPath(entry) == canonical; });
}

} // namespace

void AppState::ignoreCleanupTarget(const QString &path)
{
    if (!mayEditIgnoreLists() || path.isEmpty() || settings().isCleanupTargetIgnored(path))
        return;
    settings.edit(
        [&](AppSettings &edited) { edited.ignoredCleanupTargets << AppSettings::canonicalCleanupPath(path); });
    saveSettings();
}

void AppState::unignoreCleanupTarget(const QString &path)
{
    if (!mayEditIgnoreLists() || !settings().isCleanupTargetIgnored(path))
        return;
    settings.edit([&](AppSettings &edited) { removePath(edited.ignoredCleanupTargets, path); });
    saveSettings();
}

void AppState::ignoreAbandonedProject(const QString &rootPath)
{
    if (!mayEditIgnoreLists() || rootPath.isEmpty() || settings().isAbandonedProjectIgnored(rootPath))
        return;
    settings.edit([&](AppSettings &edited) {
        edited.ignoredAbandonedProjectPaths << AppSettings::canonicalCleanupPath(rootPath);
    });
    saveSettings();
}

void AppState::restoreAbandonedProject(const QString &rootPath)
{
    if (!mayEditIgnoreLists() || !settings().isAbandonedProjectIgnored(rootPath))
        return;
    settings.edit([&](AppSettings &edited) {
        removePath(edited.ignoredAbandonedProjectPaths, rootPath);
        removePath(edited.ignoredCleanupTargets, rootPath);
    });
    saveSettings();
}

void AppState::clearIgnoredCleanupTargets()
{
    if (!mayEditIgnoreLists())
        return;
    settings.edit([](AppSettings &edited) {
        edited.ignoredCleanupTargets.clear();
        edited.ignoredAbandonedProjectPaths.clear();
    });
    saveSettings();
}

bool AppState::mayEditIgnoreLists()
{
    if (!isMutationInProgress())
        return true;
    actionMessage.set(ActionMessage::info(u"Cleanup action in progress"_s,
                                          u"Let the current action finish before changing ignored suggestions."_s));
    return false;
}
