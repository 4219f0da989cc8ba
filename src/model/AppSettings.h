#pragma once

#include "base/Literals.h"

#include <QJsonObject>
#include <QStringList>

#include <optional>

struct AppSettings {
    QStringList projectRoots;
    /// Below 1 means that scans are started by hand only.
    qint64 refreshIntervalSeconds = 300;
    bool fetchesRemotesForMergeDetection = true;

    /// The never-clean folders.
    QStringList diskProtectedPaths;
    QStringList diskIgnoredCacheNames;
    QStringList ignoredCleanupTargets;
    QStringList ignoredAbandonedProjectPaths;

    double highCPUThreshold = 80;
    quint64 highMemoryThresholdBytes = quint64(1) << 30;
    qint64 cleanupInactivityHours = 24;

    bool plainLanguage = false;
    QString menuBarDisplay = u"running"_s;
    bool showsRunningCountInMenuBar = true;
    bool notifiesOnHighCPU = true;
    bool notifiesOnStaleRuntime = true;

    /// What another version wrote. It is saved again as it came.
    QJsonObject unknownKeys;

    static constexpr QStringView fileName = u"settings.json";
    /// Thousands of folders take a few hundred kilobytes, and reading settings holds several times their size, so a
    /// larger file is none that we wrote and counts as unreadable.
    static constexpr qint64 largestFile = qint64(1) << 20;
    /// What the window and the query server say when the file is there but could not be read whole.
    static constexpr QStringView unreadableTitle = u"Settings could not be read";
    static QString unreadableDetail(const QString &keptAt);

    /// The settings of someone who has none yet.
    static AppSettings fallback(const QString &home);

    struct Decoded;
    /// Nothing when the bytes are not an object with "projectRoots". Any other key falls back to its default.
    static std::optional<Decoded> decode(const QByteArray &bytes);
    QByteArray encode() const;

    static QString canonicalCleanupPath(const QString &path);
    bool isCleanupTargetIgnored(const QString &path) const;
    bool isAbandonedProjectIgnored(const QString &path) const;
    /// Whether a full scan finds the same with either settings.
    bool scansAlike(const AppSettings &other) const;

    bool operator==(const AppSettings &) const = default;
};

struct AppSettings::Decoded {
    AppSettings settings;
    /// False when a key held something of the wrong type, which a save would overwrite.
    bool isIntact = true;
};
