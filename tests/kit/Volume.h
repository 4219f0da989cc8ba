#pragma once

#include <QString>

/// Another file system at `path`, for as long as it lives. Open the test with `REQUIRE_OWN_PROCESSES()`: the mount
/// belongs to the same namespaces.
class Volume
{
public:
    /// An empty one, or `boundFolder` seen a second time.
    explicit Volume(QString path, const QString &boundFolder = {});

    /// What an overlay shows, and where it keeps its changes and its own notes, which lie beside them.
    struct Layers {
        QString lower;
        QString upper;
        QString work;
    };
    /// An overlay that shows the upper layer over the lower one.
    Volume(QString path, const Layers &layers);
    ~Volume();
    Q_DISABLE_COPY_MOVE(Volume)

    const QString &path() const { return m_path; }
    void makeReadOnly() const;
    /// Leaves no room on it for a single byte more, or only about `room` bytes.
    void fill(qint64 room = 0) const;

private:
    QString m_path;
};
