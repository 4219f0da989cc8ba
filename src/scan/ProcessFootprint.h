#pragma once

#include "platform/Host.h"

#include <QList>

#include <chrono>
#include <future>
#include <mutex>
#include <optional>

/// Which of the user's processes use which folders.
struct ProcessFootprint {
    struct Entry {
        int pid = 0;
        QString name;
        /// Canonical: its executable, its working folder, or a path among its arguments.
        QString path;
        bool isWorkingFolder = false;

        bool operator==(const Entry &) const = default;
    };

    QList<Entry> entries;

    /// All but ourselves and our direct children. Nothing when the processes cannot be read.
    static std::optional<ProcessFootprint> current(const Host &host);

    /// The first entry at or under the folder. Nobody counts as the user of "/".
    std::optional<Entry> user(const QString &under) const;
};

/// A footprint for those who ask often and can live with one that is half a minute old. Any thread may ask.
class FootprintCache
{
public:
    using Clock = std::chrono::steady_clock;

    explicit FootprintCache(Host host) : m_host(std::move(host)) {}

    /// Only the first call waits. Later ones give what is there, and have it renewed in the background once it is
    /// 30 s old. Nothing when the processes could not be read last time.
    std::optional<ProcessFootprint> recent(Clock::time_point now = Clock::now());

private:
    Host m_host;
    std::mutex m_mutex;
    std::optional<ProcessFootprint> m_footprint;
    std::optional<Clock::time_point> m_readAt;
    std::future<std::optional<ProcessFootprint>> m_renewal;
};
