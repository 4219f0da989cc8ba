#pragma once

#include <QDateTime>
#include <QList>

#include <optional>

struct DiskInsightReport;

/// One finding of the "Where the space went" card.
struct DiskInsightLine {
    QString icon;
    QString title;
    QString detail;
    std::optional<quint64> bytes;
    bool warn = false;
    /// It has a button that leads to the Worktrees page.
    bool leadsToWorktrees = false;

    bool operator==(const DiskInsightLine &) const = default;
};

QList<DiskInsightLine> diskInsightLines(const DiskInsightReport &report);

/// "report only · 120.0 GB free of 460.0 GB · checked 5m ago".
QString diskInsightHint(const DiskInsightReport &report, const QDateTime &now);
