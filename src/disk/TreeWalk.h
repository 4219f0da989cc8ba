#pragma once

#include "platform/FileStatus.h"
#include "scan/ProcessFootprint.h"

#include <QHash>
#include <QStringList>

namespace DiskReclaimScanner {

/// The key of one object of the file system, whatever its names.
struct HardLink {
    quint64 device = 0;
    quint64 inode = 0;

    bool operator==(const HardLink &) const = default;
    friend size_t qHash(const HardLink &key, size_t seed = 0) { return qHashMulti(seed, key.device, key.inode); }
};

/// Folders that are measured on their own, each with the path to report for it.
using SkipMap = QHash<HardLink, QString>;

/// The files with more than one name, each with its bytes on disk.
using SharedFiles = QHash<HardLink, quint64>;

/// The proof of one tree, over the names and identities of all its entries.
struct Fingerprint {
    DiskFileIdentity identity;
    QString digest;
    bool containsRepository = false;
    bool containsKeepMarker = false;

    bool operator==(const Fingerprint &) const = default;
};

/// A watch that a walk met: a watch names no path, so only a walk finds one on what lies inside.
struct MetWatch {
    enum class On { path, folderInside, fileInside };

    FolderUsers::User watcher;
    On on = On::path;
};

struct TreeWalk {
    /// Bytes on disk, with a hard-linked file counted once. Nothing when the walk failed.
    std::optional<quint64> bytes;
    std::optional<Fingerprint> fingerprint;
    /// The latest change of status in the tree.
    FileTime newestChange;
    /// The folders of the skip map that were passed over.
    QStringList skipped;
    /// The folders of other volumes, which are never entered.
    QStringList mounts;
    /// Whether every entry could be read. Without it the bytes are only what could be seen.
    bool readWhole = false;
    /// The first watch met, on the path or on what lies in it, where the walk ended.
    std::optional<MetWatch> watch;
};

/// Measures a tree. No link is followed, not even the path itself, and what cannot be read adds nothing.
TreeWalk walk(const QString &path, const SkipMap &skipping = {});
/// The same, counting a file with more than one name only when it is not in `sharedFiles` yet, and adding it there.
TreeWalk walk(const QString &path, SharedFiles &sharedFiles, const SkipMap &skipping = {});

/// Measures a tree and fingerprints it, provided that it is made of files, folders and links only, lies on one volume
/// and could be read whole. At 200,000 entries it gives up with neither answer. It ends at the first thing that one of
/// the watchers watches, with that watch and no fingerprint.
TreeWalk fingerprintedWalk(const QString &path, const Watchers &watchers = {});

} // namespace DiskReclaimScanner
