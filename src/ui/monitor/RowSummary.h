#pragma once

#include <QList>
#include <QString>

class AppState;
struct WorkspaceRow;

struct PortEntry {
    QString label;
    int port = 0;

    bool operator==(const PortEntry &) const = default;
};

inline constexpr int mostPortTags = 2;

/// The row's lowest ports that answer HTTP.
QList<PortEntry> rowPortTags(const WorkspaceRow &row, const AppState &state);

/// All its other ports, ascending.
QList<PortEntry> rowHiddenPorts(const WorkspaceRow &row, const AppState &state);

/// The status after a row's name: "paused", "claude · 5m", "idle 3h". It may be empty.
QString rowMeta(const WorkspaceRow &row);
