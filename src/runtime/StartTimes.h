#pragma once

#include <QDateTime>

#include <optional>

/// Reads "Mon Jan 5 09:12:44 2026" as local time or as UTC.
std::optional<QDateTime> startDate(const QString &text, Qt::TimeSpec zone);

/// Whether the start that an agent recorded, in UTC or as it stands, is this one from the process table.
bool sameStart(const QString &recorded, const QString &lstart);
