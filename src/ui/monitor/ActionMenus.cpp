#include "ui/monitor/ActionMenus.h"

#include "base/Log.h"
#include "cleanup/Stops.h"
#include "model/WebService.h"
#include "platform/Desktop.h"
#include "platform/Words.h"
#include "store/AppState.h"
#include "ui/common/Popover.h"

namespace {

/// For items that open another application's window.
MenuItems closingPopups(MenuItems items)
{
    for (MenuItem &item : items) {
        item.action = [open = item.action] {
            open();
            closeAllPopups();
        };
    }
    return items;
}

MenuItems openInItems(AppState &state, const QString &path)
{
    MenuItems items{
        {.title = u"Open in Claude Code"_s,
         .action = [&state, path] { state.openTerminalSession(path, u"claude"_s, {}); }},
        {.title = u"Open in Codex"_s, .action = [&state, path] { state.openTerminalSession(path, u"codex"_s, {}); }},
    };
    for (const AppState::EditorTarget &editor : state.installedEditors()) {
        items << MenuItem{.title = u"Open in "_s + editor.name,
                          .action = [&state, editor, path] { state.openInEditor(editor, path); }};
    }
    for (int digit = 1; MenuItem & item : items)
        item.shortcut = Qt::CTRL | Qt::Key(Qt::Key_0 + digit++);
    items << MenuItem{.title = u"Open in Terminal"_s,
                      .action = [&state, path] { state.openTerminal(path); },
                      .shortcut = Qt::CTRL | Qt::Key_T};
    return disabledDuringAction(closingPopups(items), state);
}

MenuItems desktopItems(Desktop &desktop, const FolderMenuTarget &folder)
{
    const auto copyItem = [&desktop](const QString &title, const QString &text) {
        return MenuItem{.title = title, .action = [&desktop, text] { desktop.copyText(text); }};
    };
    MenuItems items{{.title = platformWords(u"Reveal in Finder"_s),
                     .action = [&desktop, path = folder.path] { desktop.reveal(path); },
                     .shortcut = Qt::CTRL | Qt::SHIFT | Qt::Key_R}};
    if (folder.browser) {
        items << MenuItem{.title = u"Open %1 in Browser"_s.arg(folder.browser->service),
                          .action = [&desktop, url = folder.browser->url] { desktop.open(url); },
                          .shortcut = Qt::CTRL | Qt::Key_B};
    }
    items = closingPopups(items);
    items << copyItem(u"Copy Path"_s, folder.path);
    if (folder.branch)
        items << copyItem(u"Copy Branch Name"_s, *folder.branch);
    return items;
}

MenuItems folderItems(AppState &state, const WorkspaceRow &row)
{
    if (row.worktree && !row.worktree->pathExists)
        return {};
    FolderMenuTarget folder{.path = row.path()};
    if (row.worktree)
        folder.branch = row.worktree->branch;
    if (const auto web = primaryWebService(row, [&](int port) { return state.webPorts().contains(port); }))
        folder.browser = {web->service, state.webURL(web->port)};
    return folderActionMenuItems(state, folder);
}

MenuItems pauseItems(AppState &state, const WorkspaceRow &row)
{
    const bool resumes = state.scopeOwnsPause(row.scope());
    if (!resumes && row.runtime.activeRuntimeCount() < 1)
        return {};
    const QString verb = resumes ? u"Resume"_s : u"Pause"_s;
    const RuntimeTransition transition = resumes ? RuntimeTransition::resume : RuntimeTransition::pause;
    return {{.title = row.worktree ? verb : verb + u" project"_s, .action = [&state, transition, scope = row.scope()] {
                 state.performRuntimeActions(transition, {scope});
             }}};
}

MenuItems priorityItems(AppState &state, const WorkspaceRow &row)
{
    const auto item = [&](const QString &title, PriorityChange change) {
        return MenuItem{.title = title, .action = [&state, change, row] { state.changePriority(change, row); }};
    };
    MenuItems items;
    if (row.runtime.canLowerPriority())
        items << item(u"Lower priority"_s, PriorityChange::lower);
    if (row.runtime.canRestorePriority())
        items << item(u"Normal priority…"_s, PriorityChange::restore);
    return items;
}

MenuItem quickActionItem(const QString &title, const RuntimeQuickAction &action, const RequestQuickAction &request)
{
    const auto choose = [action, request] {
        Log::info(u"menu: "_s + action.texts().confirmTitle);
        request(action);
    };
    return {.title = title, .action = choose, .destructive = true};
}

MenuItems removalItems(const AppState &state, const WorkspaceRow &row, const RequestQuickAction &request)
{
    if (!row.worktree || !state.canStopAndRemoveWorktree(row.project.id(), row.path()))
        return {};
    const RuntimeQuickAction::StopAndRemoveWorktree removal{row.project.id(), row.path(), row.worktree->head,
                                                            row.worktree->branch};
    return {quickActionItem(u"Stop + Remove…"_s, {removal}, request)};
}

MenuItems stopItems(const WorkspaceRow &row, const RuntimeMenuRequests &requests)
{
    MenuItems items;
    if (requests.combinedStop && row.runtime.activeRuntimeCount() >= 2
        && hasSomethingToStop(row.runtime, row.stopLimits)) {
        items << MenuItem{.title = u"Stop what's running…"_s,
                          .action = std::bind_front(requests.combinedStop, row),
                          .destructive = true,
                          .separatorBefore = true};
    }
    for (const ComposeStackSnapshot &stack : stacksToTakeDown(row.runtime, row.stopLimits)) {
        const RuntimeQuickAction::StopStack stop{row.project.id(), stack.id, stack.displayName()};
        items << quickActionItem(u"Stop %1…"_s.arg(stop.name), {stop}, requests.quickAction);
    }
    const QString owner = row.project.name + u" › "_s + row.displayName();
    for (const ProcessListener &process : row.runtime.runningProcesses()) {
        items << quickActionItem(u"Quit %1 (pid %2)…"_s.arg(process.command, QString::number(process.pid)),
                                 RuntimeQuickAction::quitProcess(process, owner), requests.quickAction);
    }
    return items;
}

} // namespace

MenuItems disabledDuringAction(MenuItems items, const AppState &state)
{
    for (MenuItem &item : items)
        item.enabled = !state.isMutationInProgress();
    return items;
}

MenuItems folderActionMenuItems(AppState &state, const FolderMenuTarget &folder)
{
    return menuSections({openInItems(state, folder.path), desktopItems(state.desktop(), folder)});
}

MenuItems runtimeActionMenuItems(AppState &state, const WorkspaceRow &row, const RuntimeMenuRequests &requests)
{
    const MenuItems runtime = pauseItems(state, row) + priorityItems(state, row)
        + removalItems(state, row, requests.quickAction) + stopItems(row, requests);
    return menuSections({folderItems(state, row), disabledDuringAction(runtime, state)});
}
