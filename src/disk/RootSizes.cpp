#include "disk/RootSizes.h"

#include "disk/Measurement.h"

#include <QSet>

namespace DiskReclaimScanner {

QHash<QString, quint64> composedRootSizes(const QHash<QString, TreeWalk> &rootWalks,
                                          const QHash<QString, quint64> &itemSizes)
{
    QHash<QString, quint64> ownSizes = itemSizes;
    QSet<QString> passedOver;
    // A tree that could not be read whole has no size: what could be seen of it is less.
    for (const auto &[root, rootWalk] : rootWalks.asKeyValueRange()) {
        if (rootWalk.bytes && rootWalk.readWhole)
            ownSizes.insert(root, *rootWalk.bytes);
        passedOver += QSet(rootWalk.skipped.begin(), rootWalk.skipped.end());
    }

    passedOver.removeIf([&](const QString &path) { return ownSizes.contains(path); });
    const QStringList unmeasured = passedOver.values();
    const auto extraSizes = concurrentMap(unmeasured, [](const QString &path) {
        const TreeWalk walked = walk(path);
        return walked.readWhole ? walked.bytes : std::nullopt;
    });
    for (qsizetype index = 0; index < unmeasured.size(); ++index) {
        if (const auto bytes = extraSizes[index])
            ownSizes.insert(unmeasured[index], *bytes);
    }

    QHash<QString, quint64> sizes;
    for (const QString &root : rootWalks.keys()) {
        QSet<QString> counted;
        std::optional<quint64> size = 0;
        for (QStringList pieces{root}; size && !pieces.isEmpty();) {
            const QString piece = pieces.takeLast();
            if (counted.contains(piece))
                continue;
            counted << piece;
            if (const auto own = ownSizes.constFind(piece); own != ownSizes.cend())
                *size += *own;
            else
                size.reset();
            pieces << rootWalks.value(piece).skipped;
        }
        if (size)
            sizes.insert(root, *size);
    }
    return sizes;
}

} // namespace DiskReclaimScanner
