#pragma once

#include <QList>
#include <QString>

#include <optional>

/// How busy the whole machine is, and with what.
struct SystemPressure {
    /// The processes of one application.
    struct Entry {
        QString name;
        double cpu = 0;
        quint64 memory = 0;
        /// The agent that started them.
        std::optional<QString> via;

        bool operator==(const Entry &) const = default;
    };

    double totalCPU = 0;
    /// At most six, busiest first.
    QList<Entry> top;
    double agentDrivenCPU = 0;

    bool operator==(const SystemPressure &) const = default;
};
