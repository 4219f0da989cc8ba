#include "disk/insight/HardLinks.h"

#include "base/Parallel.h"
#include "disk/TreeReader.h"
#include "disk/TreeWalk.h"

#include <QHash>

#include <map>
#include <vector>

namespace {

using DiskReclaimScanner::HardLink;

/// Each walk stats the whole tree.
constexpr int parallelWalks = 4;

struct LinkedFile {
    quint64 bytes = 0;
    qint64 allLinks = 0;
    qint64 linksHere = 0;
};

/// As the size of a tree counts: on its own volume, no link followed.
QHash<HardLink, LinkedFile> linkedFilesIn(const QString &path)
{
    QHash<HardLink, LinkedFile> files;
    const auto top = fileStatus(path);
    if (!top || !top->identity.isFolder())
        return files;
    TreeReader tree(path);
    while (tree.next()) {
        const auto status = tree.status();
        if (!status || !status->isOnSameVolumeAs(*top))
            continue;
        if (status->identity.isFolder()) {
            tree.enter();
        } else if (status->linkCount > 1) {
            LinkedFile &file = files[{status->identity.device, status->identity.inode}];
            file = {status->bytesOnDisk, qint64(status->linkCount), file.linksHere + 1};
        }
    }
    return files;
}

/// The trees that hold a file, with its links in each, and its links in all.
using Spread = std::pair<std::vector<std::pair<qsizetype, qint64>>, qint64>;

} // namespace

QList<QList<SharedFiles>> sharedFiles(const QStringList &trees)
{
    const auto linked = Parallel::map(trees, parallelWalks, linkedFilesIn);
    QHash<HardLink, Spread> spreads;
    QHash<HardLink, quint64> sizes;
    for (qsizetype index = 0; index < linked.size(); ++index) {
        for (const auto &[key, file] : linked[index].asKeyValueRange()) {
            Spread &spread = spreads[key];
            spread.first.emplace_back(index, file.linksHere);
            spread.second = file.allLinks;
            sizes[key] = file.bytes;
        }
    }

    std::map<Spread, quint64> groups;
    for (const auto &[key, spread] : spreads.asKeyValueRange())
        groups[spread] += sizes[key];
    QList<QList<SharedFiles>> shared(trees.size());
    qint64 group = 0;
    for (const auto &[spread, bytes] : groups) {
        for (const auto &[index, links] : spread.first)
            shared[index] << SharedFiles{group, links, spread.second, bytes};
        ++group;
    }
    return shared;
}
