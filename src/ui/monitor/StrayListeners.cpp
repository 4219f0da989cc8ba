#include "ui/monitor/StrayListeners.h"

#include "base/Lists.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "model/Formatters.h"
#include "store/AppState.h"
#include "ui/monitor/RuntimeConfirmations.h"

UnownedListeners UnownedListeners::split(const QList<ProcessListener> &listeners)
{
    UnownedListeners unowned;
    for (const ProcessListener &listener : listeners)
        (listener.isStray() ? unowned.strays : unowned.background) << listener;
    return unowned;
}

QList<ProcessListener> UnownedListeners::strayProcesses() const
{
    return filtered(strays, [this](const ProcessListener &stray) {
        return findBy(strays, &ProcessListener::pid, stray.pid) == &stray;
    });
}

QString strayPlace(const ProcessListener &stray)
{
    if (!stray.workingDirectory.isEmpty())
        return u"cwd "_s + abbreviatedPath(readablePath(stray.workingDirectory));
    return stray.parentApp.isEmpty() ? u"cwd unreadable"_s : u"via "_s + stray.parentApp;
}

QString backgroundListenerLine(const ProcessListener &listener)
{
    const QString owner = listener.ownerName().value_or(QString());
    const QString parent = listener.parentApp == owner ? QString() : listener.parentApp;
    return listener.portDisplay() + u"  "_s + dotted({owner, listener.command, u"pid %1"_s.arg(listener.pid), parent});
}

ConfirmSpec quitAllConfirmSpec(const QList<ProcessListener> &processes, AppState &state, const Action &dismiss)
{
    return {.title = u"Quit %1 stray processes?"_s.arg(processes.size()),
            .message = u"Sends SIGTERM to each process after rechecking its identity. Velk Zeduv waits for them to "
                       "exit; any process it cannot verify is skipped."_s,
            .path = u"Outside your scan roots"_s,
            .buttonTitle = u"Quit All"_s,
            .files = mapped(processes, listedProcess),
            .action = [&state, processes, dismiss] {
                dismiss();
                state.terminateProcesses(processes);
            }};
}
