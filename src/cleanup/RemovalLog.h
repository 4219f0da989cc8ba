#pragma once

#include "base/Result.h"
#include "cleanup/MassAction.h"

#include <QDateTime>

#include <optional>

/// The record, kept for the user, of all that we removed, archived or ended. We never read it back, except to see
/// whether a move that was cut short has its line.
namespace RemovalLog {

inline constexpr QStringView fileName = u"removals.jsonl";

/// One line of the log, but for the time at which it is written.
struct Line {
    QString action;
    QString path;
    QString title;
    quint64 bytes = 0;
    /// The page that asked for the step.
    QString via;

    /// The line for a step that succeeded; stops and record fixes have none.
    static std::optional<Line> of(const MassActionKind &kind, const QString &title, quint64 bytes, const QString &via);
    /// A line of the log, its time left out.
    static std::optional<Line> decode(const QByteArray &text);
    /// The line with its line feed.
    QByteArray encode(const QDateTime &at) const;

    bool operator==(const Line &) const = default;
};

/// Adds the line, stamped now, at the end of the log in `folder`. A line that cannot be added is logged as an error
/// with the reason, which the caller must tell the user, and the earlier lines stay as they were.
Result<> write(const QString &folder, const Line &line);

/// Adds a line for a step that succeeded, as `write` does; a step that leaves none succeeds at once.
Result<> record(const QString &folder, const MassActionKind &kind, const QString &title, quint64 bytes,
                const QString &via);

/// Whether the log in `folder` has the line, written at `since` or later.
bool holds(const QString &folder, const Line &line, const QDateTime &since);

/// What the user reads of a step that was done when its line could not be written for `reason`.
QString unrecordedText(const MassActionKind &kind, const QString &reason);

} // namespace RemovalLog
