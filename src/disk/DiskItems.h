#pragma once

#include <QDateTime>
#include <QStringList>

#include <optional>

// What a disk scan offers. An item is known by its path, and its size is 0 until it has been measured.

/// A generated build, dependency or cache folder inside a root.
struct CacheDirItem {
    QString path;
    /// "node_modules", or "web/node_modules" one level down.
    QString name;
    QString projectName;
    QString contextPath;
    QString rootPath;
    quint64 bytes = 0;
    std::optional<QDateTime> lastActivityAt;

    bool operator==(const CacheDirItem &) const = default;
};

/// An agent's scratch space.
struct AgentSpaceItem {
    QString path;
    QString title;
    /// The project it belongs to, for the user.
    QString detail;
    /// The agent's own name for that project. Compare it through `agentKey`.
    QString matchPath;
    quint64 bytes = 0;

    bool operator==(const AgentSpaceItem &) const = default;
};

enum class ArtifactCategory { image, video, audio, document, archive, data };

/// "image", "video" and so on.
QString artifactCategoryName(ArtifactCategory category);

/// A large untracked file, or a folder that holds nothing but files of such kinds.
struct ArtifactItem {
    QString path;
    /// A folder's name ends with "/".
    QString name;
    QString relativePath;
    QString projectName;
    ArtifactCategory category = ArtifactCategory::image;
    QString rootPath;
    /// A file's length, or a folder's bytes on disk.
    quint64 bytes = 0;
    QDateTime modifiedAt;
    qint64 fileCount = 1;
    bool likelyAgent = false;

    bool operator==(const ArtifactItem &) const = default;
};

/// An untracked file that may turn out to be an older copy.
struct VersionCandidate {
    QString path;
    QString relativePath;
    QString projectName;
    QString rootPath;
    quint64 bytes = 0;
    QDateTime modifiedAt;

    bool operator==(const VersionCandidate &) const = default;
};

/// An older copy of a file whose newest copy, in the same folder, stays.
struct OlderVersionItem {
    QString path;
    QString name;
    QString relativePath;
    QString projectName;
    QString rootPath;
    quint64 bytes = 0;
    QDateTime modifiedAt;
    QString keptName;
    QDateTime keptModifiedAt;

    bool operator==(const OlderVersionItem &) const = default;
};

/// Storage of a developer tool or an agent, or the Docker row.
struct ToolCacheItem {
    /// A cache comes back by itself and data does not. An info row is shown, but never counted or moved.
    enum class Kind { cache, data, info };

    QString path;
    QString tool;
    QString title;
    QString detail;
    quint64 bytes = 0;
    Kind kind = Kind::cache;
    /// Process names and bundle identifiers of what uses the storage.
    QStringList owners;

    bool isActionable() const { return kind != Kind::info; }

    bool operator==(const ToolCacheItem &) const = default;
};
