#pragma once

#include "runtime/Leftovers.h"
#include "ui/common/ConfirmSpec.h"
#include "ui/common/Control.h"

#include <array>

class AppState;

struct LeftoverLine {
    QString title;
    QString detail;
    quint64 memory = 0;
    /// Why it must not be ended now.
    std::optional<QString> blocked;
    LeftoverTarget target;
};

/// The leftovers of one kind.
struct LeftoverGroup {
    QString baseTitle;
    /// "Quit" or "Shut down".
    QString verb;
    /// What ending one does, for the confirmation.
    QString message;
    QList<LeftoverLine> lines;

    /// Those that are not blocked.
    QList<LeftoverLine> readyLines() const;
    /// With the memory that the ready lines hold.
    QString title() const;
    /// Ends some of its lines.
    ConfirmSpec confirmSpec(const QList<LeftoverLine> &chosen, AppState &state, const Action &dismiss) const;
};

inline constexpr size_t leftoverGroupCount = 3;

/// Simulators, orphans and idle chats. Any of them may have no lines.
std::array<LeftoverGroup, leftoverGroupCount> leftoverGroups(const LeftoversReport &report, const QDateTime &now);
