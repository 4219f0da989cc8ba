#pragma once

#include <QString>

#include <optional>

/// A LaunchAgent that keeps restarting or floods its log.
struct LaunchAgentProblem {
    /// The line that fills a log: `count` of the last `sampled` lines differ from it only in their numbers.
    struct RepeatedLine {
        QString logPath;
        quint64 logBytes = 0;
        QString line;
        qint64 count = 0;
        qint64 sampled = 0;

        bool operator==(const RepeatedLine &) const = default;
    };

    QString label;
    QString plistPath;
    QString program;
    /// These three are what launchd says of it.
    std::optional<QString> state;
    std::optional<qint64> runs;
    std::optional<QString> lastExitCode;
    bool restartsRepeatedly = false;
    std::optional<RepeatedLine> repeatedLine;
    std::optional<QString> signatureProblem;
    std::optional<QString> appPath;

    /// What is wrong with it, on one line.
    QString summary() const;

    bool operator==(const LaunchAgentProblem &) const = default;
};
