#include "disk/insight/FolderSizes.h"

#include "base/Lists.h"
#include "base/Parallel.h"
#include "disk/TreeReader.h"
#include "disk/TreeWalk.h"

#include <QThread>

#include <algorithm>

using namespace DiskReclaimScanner;

namespace {

/// Each tree is cut into its folders at this depth, which all cores then walk in any order: then one large tree keeps
/// them all busy, and trees of unequal size end together.
constexpr qsizetype partDepth = 2;

/// What one walk counted, and what it may share with the other walks of its tree.
struct Counted {
    std::optional<quint64> bytes;
    SharedFiles sharedFiles;
    QStringList mounts;
};

/// The top of a tree: all above its parts, and the parts.
struct Top {
    Counted counted;
    QStringList parts;
};

/// Counts as a whole walk does, down to the folders at `partDepth`, which it leaves for walks of their own.
Top topOf(const QString &path)
{
    Top top;
    const auto start = fileStatus(path);
    if (!start)
        return top;
    Counted &counted = top.counted;
    counted.bytes = start->bytesOnDisk;
    if (!start->identity.isFolder())
        return top;

    TreeReader tree(path);
    bool sawEveryEntry = true;
    while (tree.next()) {
        const auto status = tree.status();
        if (!status) {
            sawEveryEntry = false;
            continue;
        }
        const DiskFileIdentity &identity = status->identity;
        const bool isFolder = identity.isFolder();
        if (isFolder && !status->isOnSameVolumeAs(*start)) {
            counted.mounts << tree.path();
            continue;
        }
        if (isFolder && std::ranges::count(tree.relativePath(), '/') + 1 >= partDepth) {
            top.parts << tree.path();
            continue;
        }
        const HardLink key{identity.device, identity.inode};
        const bool isShared = !isFolder && status->linkCount > 1;
        if (!isShared || !counted.sharedFiles.contains(key))
            *counted.bytes += status->bytesOnDisk;
        if (isShared)
            counted.sharedFiles.insert(key, status->bytesOnDisk);
        if (isFolder)
            tree.enter();
    }
    // What could not be read would make the size too small.
    if (!sawEveryEntry || !tree.isComplete())
        counted.bytes.reset();
    return top;
}

Counted walkOf(const QString &part)
{
    Counted counted;
    TreeWalk walked = walk(part, counted.sharedFiles);
    counted.bytes = walked.readWhole ? walked.bytes : std::nullopt;
    counted.mounts = std::move(walked.mounts);
    return counted;
}

/// Adds a part's bytes to its tree's, where a file that both have counted counts once.
void add(Counted &tree, const Counted &part)
{
    if (!part.bytes)
        tree.bytes.reset();
    if (!tree.bytes)
        return;
    *tree.bytes += *part.bytes;
    for (auto file = part.sharedFiles.cbegin(); file != part.sharedFiles.cend(); ++file) {
        if (tree.sharedFiles.contains(file.key()))
            *tree.bytes -= file.value();
        else
            tree.sharedFiles.insert(file.key(), file.value());
    }
}

} // namespace

FolderSizes::FolderSizes(QHash<QString, quint64> knownSizes, QStringList knownMounts)
    : m_knownSizes(std::move(knownSizes)), m_mounts(std::move(knownMounts))
{
}

QList<std::optional<quint64>> FolderSizes::of(const QStringList &paths)
{
    // Walks wait mostly on the file system, so each core can keep one going.
    const int walksAtOnce = QThread::idealThreadCount();
    const QStringList unknown = filtered(paths, [&](const QString &path) { return !m_knownSizes.contains(path); });
    QList<Top> tops = Parallel::map(unknown, walksAtOnce, topOf);

    QStringList parts;
    QList<qsizetype> treeOfPart;
    for (qsizetype tree = 0; tree < tops.size(); ++tree) {
        parts += tops[tree].parts;
        treeOfPart += QList<qsizetype>(tops[tree].parts.size(), tree);
    }
    const QList<Counted> walked = Parallel::map(parts, walksAtOnce, walkOf);

    QStringList mounts;
    for (qsizetype part = 0; part < parts.size(); ++part) {
        add(tops[treeOfPart[part]].counted, walked[part]);
        mounts += walked[part].mounts;
    }
    QHash<QString, std::optional<quint64>> sizes;
    QSet<QString> withoutLinkedFiles;
    for (qsizetype tree = 0; tree < tops.size(); ++tree) {
        const Counted &counted = tops[tree].counted;
        sizes.insert(unknown[tree], counted.bytes);
        mounts += counted.mounts;
        if (counted.bytes && counted.sharedFiles.isEmpty())
            withoutLinkedFiles.insert(unknown[tree]);
    }
    m_mounts.with([&](QStringList &known) { known += mounts; });
    m_withoutLinkedFiles.with([&](QSet<QString> &known) { known.unite(withoutLinkedFiles); });
    return mapped(paths, [&](const QString &path) {
        return m_knownSizes.contains(path) ? std::optional(m_knownSizes[path]) : sizes.value(path);
    });
}

QStringList FolderSizes::skippedMounts() const
{
    return sortedUnique(m_mounts.value());
}

bool FolderSizes::mayHoldLinkedFiles(const QString &path) const
{
    return !m_withoutLinkedFiles.value().contains(path);
}
