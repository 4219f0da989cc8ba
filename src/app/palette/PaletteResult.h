#pragma once

#include "model/AppSection.h"
#include "model/WorkspaceRow.h"

#include <functional>
#include <variant>

/// Where the palette asks the main window to go.
struct PaletteDestination {
    std::optional<AppSection> section;
    std::optional<QString> project;
    std::optional<QString> search;

    bool operator==(const PaletteDestination &) const = default;
};

/// What the palette may ask of the window that shows it.
struct PaletteHost {
    std::function<void(const PaletteDestination &)> onNavigate;
    std::function<void()> showSettings;
    std::function<void()> onClose;
};

struct PaletteDiskItem {
    QString path;
    QString title;
    QString subtitle;
    quint64 bytes = 0;
};

struct PaletteAction {
    QString id;
    QString title;
    QString icon;
    std::function<void()> run;
};

struct PaletteResult {
    std::variant<WorkspaceRow, ProjectSnapshot, PaletteDiskItem, PaletteAction> subject;

    /// The same from one scan to the next.
    QString id() const;
    /// An action has none.
    std::optional<QString> path() const;
    /// Goes to it, or runs it. `query` is the text that found it.
    void activate(const PaletteHost &host, const QString &query) const;
};

struct ResultGroup {
    QString title;
    QList<PaletteResult> items;
};
