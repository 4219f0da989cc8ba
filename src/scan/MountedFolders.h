#pragma once

#include "model/FolderUsers.h"
#include "platform/Processes.h"

#include <QHash>
#include <QSet>

#include <optional>

/// The folders that a path reaches, by identity, wherever a mount on the way shows them from: a bind mount shows a
/// folder of its file system at another path, so the folders above that one hold it too, and an overlay shows its
/// layers as one, so each layer's folder at that path is reached as well. The mount tables are read once, when first
/// needed; so keep one for one pass, on one thread.
class MountedFolders
{
public:
    explicit MountedFolders(Processes &processes);

    /// The folder that the path is or lies in, then each one above it, as the process with this view reaches them;
    /// where a mount on the way shows a folder from elsewhere, that folder and each one above it follow. `itself` leads
    /// to the path where the process has a better way than its name.
    QList<FolderUsers::Folder> within(int pid, const ProcessView &view, const QString &path,
                                      const QString &itself = {});
    /// The paths of ours at which what the path shows lies besides: an alias's folder spelled in its own file system,
    /// an overlay's layers.
    QStringList elsewhere(const QString &path);
    /// The overlays of our own table of which a layer, or the work folder, is the folder at the path or lies in it,
    /// whichever way the layer's path leads there, or is named at or below the path: the table names a layer as its
    /// maker did, also once that folder has moved. Nothing when our table could not be read.
    std::optional<QList<Mount>> overlaysOver(const QString &path);

private:
    /// Paths read below `root`, and the process whose table names the mounts that show them.
    struct View {
        int pid = 0;
        QString root;

        bool operator==(const View &) const = default;
    };
    struct Placed {
        FolderUsers::Folder folder;
        quint64 mount = 0;
    };
    struct Walk {
        QList<FolderUsers::Folder> folders;
        QStringList elsewhere;
    };

    std::optional<Placed> at(const QString &path);
    const Mount *mount(int pid, quint64 id);
    void read(int pid);
    QList<std::pair<View, QString>> shownElsewhere(const View &view, const Mount &mount, const Placed &root,
                                                   const QString &below);
    void walk(const View &view, const QString &path, const QString &itself, int hops, Walk &found);

    Processes &m_processes;
    View m_ours;
    QHash<QString, std::optional<Placed>> m_seen;
    QHash<quint64, Mount> m_mounts;
    QList<Mount> m_ourMounts;
    bool m_oursUnread = false;
    QSet<int> m_read;
};
