#include "disk/RootSizes.h"

#include "disk/Measurement.h"

#include <QSet>

namespace DiskReclaimScanner {

QHash<QString, quint64> composedRootSizes(const QHash<QString, TreeWalk> &rootWalks,
                                          const QHash<QString, quint64> &itemSizes)
{
    QHash<QString, quint64> ownSizes = itemSizes;
    QSet<QString> passedOver;
    for (const auto &[root, rootWalk] : rootWalks.asKeyValueRange()) {
        if (rootWalk.bytes)
            ownSizes.insert(root, *rootWalk.bytes);
        passedOver += QSet(rootWalk.skipped.begin(), rootWalk.skipped.end());
    }

    passedOver.removeIf([&](const QString &path) { return ownSizes.contains(path); });
    const QStringList unmeasured = passedOver.values();
    const auto extraSizes = concurrentMap(unmeasured, [](const QString &path) { return walk(path).bytes; });
    for (qsizetype index = 0; index < unmeasured.size(); ++index) {
        if (const auto bytes = extraSizes[index])
            ownSizes.insert(unmeasured[index], *bytes);
    }

    QHash<QString, quint64> sizes;
    for (const QString &root : rootWalks.keys()) {
        if (!ownSizes.contains(root))
            continue;
        QSet<QString> counted;
        for (QStringList pieces{root}; !pieces.isEmpty();) {
            const QString piece = pieces.takeLast();
            if (counted.contains(piece))
                continue;
            counted << piece;
            sizes[root] += ownSizes.value(piece);
            pieces << rootWalks.value(piece).skipped;
        }
    }
    return sizes;
}

} // namespace DiskReclaimScanner
