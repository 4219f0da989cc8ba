#pragma once

#include <QDate>
#include <QList>

#include <optional>

struct HygieneDay {
    /// In local time.
    QDate day;
    int agentChatPeak = 0;
    /// The most processes that chats had started at one time.
    int spawnPeak = 0;
    int runningPeak = 0;
    /// What finished work that was still running used.
    double staleCPUCoreMinutes = 0;

    bool operator==(const HygieneDay &) const = default;
};

struct HygieneWeek {
    int chatPeak = 0;
    int spawnPeak = 0;
    int runningPeak = 0;
    double orphanedCPUHours = 0;

    bool operator==(const HygieneWeek &) const = default;
};

/// How much was left running, day by day.
struct HygieneLog {
    /// Oldest first.
    QList<HygieneDay> days;

    static constexpr QStringView fileName = u"hygiene-log.json";

    /// Adds what one moment showed to its day.
    void record(const HygieneDay &sample);
    /// The last seven entries together, or nothing when there is none.
    std::optional<HygieneWeek> week() const;

    static std::optional<HygieneLog> decode(const QByteArray &bytes);
    QByteArray encode() const;

    bool operator==(const HygieneLog &) const = default;
};
