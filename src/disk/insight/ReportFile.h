#pragma once

#include "disk/insight/DiskInsightReport.h"

// The application and the query server share "disk-insight.json" in the support folder.

/// A scan writes a few hundred bytes a worktree and keeps only the largest few parts of a folder, so this leaves room
/// for some ten thousand worktrees. Reading a report and answering an agent from all of it holds about twenty times
/// its size in memory, and a larger file is no report we wrote: it counts as unreadable, and so no file can make a
/// reader hold more than about a hundred megabytes.
constexpr qint64 largestReport = qint64(4) << 20;

/// What "disk-insight.json" holds.
struct SavedReport {
    /// Nothing when the file is missing, larger than `largestReport` or damaged in any part.
    std::optional<DiskInsightReport> report;
    /// The sentence that says why a file that is there was not read, when it was too large.
    std::optional<QString> problem;
};

SavedReport readSavedReport(const QString &supportFolder);

/// The report alone, or nothing.
std::optional<DiskInsightReport> loadReport(const QString &supportFolder);

/// A report that cannot be saved is only scanned for again, so nobody is told.
void saveReport(const DiskInsightReport &report, const QString &supportFolder);
