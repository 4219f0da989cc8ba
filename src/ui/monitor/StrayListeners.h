#pragma once

#include "model/ProcessListener.h"
#include "ui/common/ConfirmSpec.h"
#include "ui/common/Control.h"

class AppState;

/// The listeners that no project claims, in the scan's order.
struct UnownedListeners {
    /// Servers that the user may have forgotten.
    QList<ProcessListener> strays;
    /// Parts of the system, of an application or of a service.
    QList<ProcessListener> background;

    static UnownedListeners split(const QList<ProcessListener> &listeners);

    bool isEmpty() const { return strays.isEmpty() && background.isEmpty(); }
    /// The first entry of each stray process. One that listens on several ports is listed once for each.
    QList<ProcessListener> strayProcesses() const;
};

/// "cwd ~/scratch", or what else is known of where a stray came from.
QString strayPlace(const ProcessListener &stray);

/// ":5000  Foo · foo · pid 812 · Terminal".
QString backgroundListenerLine(const ProcessListener &listener);

ConfirmSpec quitAllConfirmSpec(const QList<ProcessListener> &processes, AppState &state, const Action &dismiss);
