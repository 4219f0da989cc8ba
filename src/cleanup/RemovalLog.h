#pragma once

#include "cleanup/MassAction.h"

/// The record, kept for the user, of all that we removed, archived or ended. We never read it back.
namespace RemovalLog {

inline constexpr QStringView fileName = u"removals.jsonl";

/// Adds a line to the log in `folder` for a step that succeeded; stops and record fixes leave none. `via` names the
/// page that asked for it. A line that cannot be added is dropped, and the earlier ones stay.
void record(const QString &folder, const MassActionKind &kind, const QString &title, quint64 bytes, const QString &via);

} // namespace RemovalLog
