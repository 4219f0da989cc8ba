#include "ui/settings/SettingsView.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Log.h"
#include "base/Paths.h"
#include "platform/Desktop.h"
#include "platform/Words.h"
#include "store/AppState.h"
#include "ui/common/Button.h"
#include "ui/common/Label.h"
#include "ui/common/ScrollPage.h"
#include "ui/common/ToastCard.h"
#include "ui/common/Toggles.h"
#include "ui/settings/FolderListEditor.h"
#include "ui/settings/IgnoredCachesField.h"
#include "ui/settings/SettingsCard.h"
#include "ui/settings/UpdateSettings.h"

#include <type_traits>

namespace {

const QString rootsTitle = u"Folders scanned for repositories"_s;
const QString protectedTitle = u"Never clean these folders"_s;

Stack safetyCard()
{
    return settingsCard(u"Safety rules (always on)"_s,
                        {safetyRow(u"Every cleanup asks for confirmation and re-runs all checks first"_s),
                         safetyRow(u"Dirty, unpushed, active, and unknown worktrees are never suggested"_s),
                         safetyRow(u"Primary repository checkouts can never be removed"_s)});
}

} // namespace

SettingsView::SettingsView(AppState &state) : StoreView(state)
{
    auto *page = new ScrollPage(vStack(18,
                                       {scanningCard(), diskCard(), thresholdsCard(), cleanupCard(), safetyCard(),
                                        diagnosticsCard(), new UpdateSettings(state), wordingCard(), menuBarCard()})
                                    .padded(22, 18));
    vStack(0, {stretched(page)}).into(this);
    page->setFocus();
    m_toast = new ToastCard(this, [&state](const QUuid &id) { state.actionMessage.dismiss(id); });
    // Set while hidden, the switches do not slide as the window opens.
    followSettings();
}

void SettingsView::rebuild()
{
    // The main window, which shows the store's messages, may be closed.
    m_hasFailedToSave &= state().actionMessage().has_value();
    m_toast->setMessage(m_hasFailedToSave ? state().actionMessage() : std::nullopt);
    followSettings();
}

void SettingsView::followSettings()
{
    // Counting the dismissed suggestions resolves links, which is too much for every tick of the store.
    if (m_shownSettings == state().settings())
        return;
    m_shownSettings = state().settings();
    const SettingsModel model = settingsModel(state().settings());
    for (const auto &update : std::as_const(m_updates))
        update(model);
}

Stack SettingsView::scanningCard()
{
    return settingsCard(u"Scanning"_s,
                        {settingsRow(rowLabel(rootsTitle),
                                     {showing(&SettingsModel::projectRoots, foldersLabel()),
                                      rowButton(u"Edit…"_s, [this] { editRoots(); })}),
                         menuRow(u"Full scan"_s, &AppSettings::refreshIntervalSeconds, &SettingsModel::fullScan,
                                 fullScanOptions(), [this] { state().restartAutomaticRefresh(); })});
}

Stack SettingsView::diskCard()
{
    const Stack protectedRow =
        settingsRow(withHelp(rowLabel(protectedTitle), helpLine(u"Or put a .tessarune-keep file in a project"_s)),
                    {showing(&SettingsModel::protectedFolders, foldersLabel()),
                     rowButton(u"Edit…"_s, [this] { editProtected(); })});

    auto *field = new IgnoredCachesField(
        [this](const QStringList &names) { saveDiskExclusions(&AppSettings::diskIgnoredCacheNames, names); });
    field->setAccessibleName(u"Cache folders the Disk scan ignores"_s);
    m_updates << [this, field](const auto &) { field->setStoredNames(state().settings().diskIgnoredCacheNames); };
    const Stack label = withHelp(rowLabel(field->accessibleName()),
                                 helpLine(u"Names separated by commas, like node_modules, vendor"_s));
    return settingsCard(u"Disk"_s, {protectedRow, settingsRow(label, {field})});
}

Stack SettingsView::thresholdsCard()
{
    return settingsCard(u"Thresholds"_s,
                        {menuRow(u"Flag as high CPU above"_s, &AppSettings::highCPUThreshold, &SettingsModel::highCPU,
                                 highCPUOptions()),
                         menuRow(u"Flag as high memory above"_s, &AppSettings::highMemoryThresholdBytes,
                                 &SettingsModel::highMemory, highMemoryOptions()),
                         menuRow(u"Treat work as done after inactivity of"_s, &AppSettings::cleanupInactivityHours,
                                 &SettingsModel::inactivity, inactivityOptions())});
}

Stack SettingsView::cleanupCard()
{
    auto *help = new Label(u"Every 10 minutes per repo, non-interactive. It only updates origin's default branch. "
                           u"Your checkouts are untouched."_s,
                           Font::regular(11, DS::gray), Label::wrapping);
    const Stack fetchRow = switchRow(u"Fetch git remotes to detect merged branches"_s,
                                     &AppSettings::fetchesRemotesForMergeDetection, help);
    Button *clear = mutationDisabled(state(), rowButton(u"Clear"_s, [this] { state().clearIgnoredCleanupTargets(); }));
    return settingsCard(u"Cleanup"_s,
                        {fetchRow, settingsRow(showing(&SettingsModel::dismissedSuggestions, rowLabel()), {clear})});
}

Stack SettingsView::diagnosticsCard()
{
    const QString help =
        platformWords(u"Scan timings and errors. Attach it when you report a bug. Nothing leaves your Mac."_s);
    Button *reveal = rowButton(platformWords(u"Reveal in Finder"_s),
                               [this] { state().desktop().reveal(Log::fileURL(state().host().places.logs)); });
    return settingsCard(u"Diagnostics"_s, {settingsRow(withHelp(rowLabel(u"Log file"_s), helpLine(help)), {reveal})});
}

Stack SettingsView::wordingCard()
{
    Label *help = helpLine(u"Say “project copies” instead of “worktrees”. Only the labels change."_s);
    return settingsCard(u"Wording"_s, {switchRow(u"Plain language"_s, &AppSettings::plainLanguage, help)});
}

Stack SettingsView::menuBarCard()
{
    return settingsCard(
        u"Menu bar"_s,
        {menuRow(u"Menu bar shows"_s, &AppSettings::menuBarDisplay, &SettingsModel::menuBarDisplay,
                 menuBarDisplayOptions()),
         switchRow(u"Notify when a process crosses the CPU threshold"_s, &AppSettings::notifiesOnHighCPU),
         switchRow(u"Notify when finished work is still running"_s, &AppSettings::notifiesOnStaleRuntime,
                   showing(&SettingsModel::staleRuntimeHelp, helpLine()))});
}

Label *SettingsView::showing(Text text, Label *label)
{
    m_updates << [text, label](const SettingsModel &model) { label->setText(model.*text); };
    return label;
}

Stack SettingsView::switchRow(const QString &title, bool AppSettings::*key, Label *help)
{
    auto *toggle = new Switch(title, [this, key](bool isOn) { save(key, isOn); });
    m_updates << [this, key, toggle](const auto &) { toggle->setChecked(state().settings().*key); };
    return settingsRow(help ? StackItem(withHelp(rowLabel(title), help)) : rowLabel(title), {toggle});
}

template<typename Value>
Stack SettingsView::menuRow(const QString &title, Value AppSettings::*key, Text current,
                            const QList<MenuOption<Value>> &options, const std::function<void()> &afterSaving)
{
    const MenuItems items = mapped(options, [&](const MenuOption<Value> &option) {
        const auto choose = [this, key, value = option.value, afterSaving] {
            save(key, value);
            if (afterSaving)
                afterSaving();
        };
        return MenuItem{.title = option.title, .action = choose};
    });
    Button *menu =
        valueMenu(title, std::is_arithmetic_v<Value> ? Font::regular(12).tabular() : Font::regular(12), items);
    m_updates << [menu, current](const SettingsModel &model) {
        menu->setTitle(model.*current);
        menu->setAccessibleDescription(model.*current);
    };
    return settingsRow(rowLabel(title), {menu});
}

template<typename Value>
void SettingsView::save(Value AppSettings::*key, const Value &value)
{
    state().settings.edit([&](AppSettings &settings) { settings.*key = value; });
    m_hasFailedToSave = !state().saveSettings();
}

void SettingsView::saveDiskExclusions(QStringList AppSettings::*key, const QStringList &exclusions)
{
    if (exclusions == state().settings().*key)
        return;
    state().diskScan.set(std::nullopt);
    save(key, exclusions);
    state().runDiskScan();
}

void SettingsView::editRoots()
{
    const auto saveRoots = [this](const QStringList &folders) {
        save(&AppSettings::projectRoots, folders);
        state().refresh();
        return Result<>();
    };
    auto *rootsEditor = new FolderListEditor(
        state(),
        {.title = rootsTitle,
         .detail = u"One folder per line. Git repositories beneath these roots are grouped with Compose working "
                   u"directories and process evidence."_s,
         .folders = state().settings().projectRoots,
         .saveTitle = u"Save and Rescan"_s,
         .save = saveRoots});
    rootsEditor->present(this);
}

void SettingsView::editProtected()
{
    const auto saveProtected = [this](const QStringList &folders) -> Result<> {
        if (mapped(folders, standardizedPath).contains(u"/"))
            return Failure{u"“/” by itself protects nothing. Name the folders inside it."_s};
        saveDiskExclusions(&AppSettings::diskProtectedPaths, folders);
        return {};
    };
    auto *protectedEditor = new FolderListEditor(
        state(),
        {.title = protectedTitle,
         .detail = u"One folder per line. Smart Scan and Disk leave everything inside them alone: installed "
                   u"packages, build output and files."_s,
         .folders = state().settings().diskProtectedPaths,
         .saveTitle = u"Save"_s,
         .save = saveProtected});
    protectedEditor->present(this);
}
