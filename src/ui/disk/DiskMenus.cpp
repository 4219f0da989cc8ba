#include "ui/disk/DiskMenus.h"

#include "platform/Desktop.h"
#include "platform/Words.h"
#include "store/AppState.h"
#include "ui/disk/DiskInquiry.h"
#include "ui/disk/DiskPageItem.h"

namespace {

constexpr QStringView askTitle = u"Ask what this is";

void exclude(AppState &state, const QString &name)
{
    if (state.settings().diskIgnoredCacheNames.contains(name))
        return;
    state.settings.edit([&](AppSettings &settings) { settings.diskIgnoredCacheNames << name; });
    state.saveSettings();
    state.runDiskScan();
}

MenuItem openItem(AppState &state, const DiskPageItem &item)
{
    return {.title = u"Open"_s,
            .action = [&state, path = item.id] { state.desktop().openPath(path); },
            .enabled = item.selectable && !state.isMutationInProgress()};
}

MenuItem revealItem(AppState &state, const DiskPageItem &item)
{
    return {.title = platformWords(u"Reveal in Finder"_s),
            .action = [&state, path = item.id] { state.desktop().reveal(path); },
            .enabled = item.selectable};
}

MenuItems diskAskMenuItems(AppState &state, const DiskPageItem &item)
{
    const auto askPath = [&state, item] { return inquiryPath(item, state.host().places.home); };
    const QString askPrompt = inquiryPrompt(item);
    const auto inTerminal = [&](const QString &command) {
        return [=, &state] { state.openTerminalSession(askPath(), command, askPrompt); };
    };
    const auto inApp = [&](const QString &bundleID, const QString &appName) {
        return [=, &state] { state.openAppSession(askPath(), bundleID, appName, askPrompt); };
    };
    MenuItems items = {
        {u"Claude Code (terminal)"_s, inTerminal(u"claude"_s)},
        {u"Claude app"_s, inApp(u"com.anthropic.claudefordesktop"_s, u"Claude"_s)},
        {u"Codex (terminal)"_s, inTerminal(u"codex"_s)},
        {u"ChatGPT app"_s, inApp(u"com.openai.chat"_s, u"ChatGPT"_s)},
    };
    for (MenuItem &entry : items)
        entry.enabled = !state.isMutationInProgress();
    return items;
}

MenuItems fileItems(AppState &state, const DiskPageItem &item)
{
    MenuItems items = {revealItem(state, item)};
    if (item.isDirectory) {
        items << MenuItem{.title = u"Open in Terminal"_s,
                          .action = [&state, path = item.id] { state.openTerminal(path); },
                          .enabled = !state.isMutationInProgress()};
    } else {
        items.prepend(openItem(state, item));
    }
    items << MenuItem{u"Copy Path"_s, [&state, path = item.id] { state.desktop().copyText(path); }};
    if (const auto &name = item.excludeName) {
        const auto onExclude = [&state, name] { exclude(state, *name); };
        items << MenuItem{u"Exclude “%1” from scans"_s.arg(*name), onExclude};
    }
    return items;
}

} // namespace

MenuItems diskRowMenu(AppState &state, const DiskPageItem &item, const Action &onTrash)
{
    MenuItems ask = diskAskMenuItems(state, item);
    ask.first().captionBefore = askTitle.toString();
    const bool canTrash = item.selectable;
    MenuItems trash;
    if (canTrash)
        trash << MenuItem{.title = u"Move to Trash…"_s, .action = onTrash, .enabled = !state.isMutationInProgress()};
    return menuSections({fileItems(state, item), ask, trash});
}

MenuItems diskCellMenu(AppState &state, const DiskPageItem &item)
{
    return {openItem(state, item),
            revealItem(state, item),
            {.title = askTitle.toString(), .separatorBefore = true, .submenu = diskAskMenuItems(state, item)}};
}
