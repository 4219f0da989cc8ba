#pragma once

#include "disk/insight/DiskInsightReport.h"

// The application and the query server share "disk-insight.json" in the support folder.

/// Nothing when the file is missing or any part of it is damaged.
std::optional<DiskInsightReport> loadReport(const QString &supportFolder);

/// A report that cannot be saved is only scanned for again, so nobody is told.
void saveReport(const DiskInsightReport &report, const QString &supportFolder);
