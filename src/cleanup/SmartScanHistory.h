#pragma once

#include <QDateTime>

#include <optional>

/// What is remembered of Smart Scan across launches.
struct SmartScanHistory {
    std::optional<QDateTime> lastScanAt;
    /// The last clean in which something succeeded.
    std::optional<QDateTime> lastCleanAt;
    quint64 lastFreedBytes = 0;
    quint64 totalFreedBytes = 0;

    static constexpr QStringView fileName = u"smart-scan.json";

    static std::optional<SmartScanHistory> decode(const QByteArray &bytes);
    QByteArray encode() const;

    bool operator==(const SmartScanHistory &) const = default;
};
