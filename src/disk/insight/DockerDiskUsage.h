#pragma once

#include "platform/Host.h"

#include <optional>

/// What Docker's storage takes, by its own account and on disk.
struct DockerDiskUsage {
    /// One row of `docker system df`.
    struct Category {
        QString type;
        qint64 totalCount = 0;
        qint64 activeCount = 0;
        quint64 sizeBytes = 0;
        quint64 reclaimableBytes = 0;

        bool operator==(const Category &) const = default;
    };

    QList<Category> categories;
    bool daemonAnswered = false;
    std::optional<QString> diskImagePath;
    std::optional<quint64> diskImageOnDiskBytes;
    std::optional<quint64> diskImageApparentBytes;
    std::optional<quint64> dataFolderOnDiskBytes;

    quint64 reclaimableBytes() const;

    enum class DataFolder { skip, measure };

    /// Blocks while Docker is asked. Nothing when there is neither a Docker client nor Docker Desktop's data.
    static std::optional<DockerDiskUsage> read(const Host &host, DataFolder dataFolder);

    /// A line that cannot be read is skipped, and a field that cannot be read is 0.
    static QList<Category> parseSystemDF(const QByteArray &output);

    bool operator==(const DockerDiskUsage &) const = default;
};
