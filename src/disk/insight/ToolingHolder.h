#pragma once

#include <QList>
#include <QString>

/// A folder that an agent tool fills.
struct ToolingHolder {
    struct Part {
        QString name;
        quint64 bytes = 0;

        bool operator==(const Part &) const = default;
    };

    QString path;
    QString tool;
    quint64 bytes = 0;
    /// The largest few, largest first.
    QList<Part> parts;

    bool operator==(const ToolingHolder &) const = default;
};
