#include "disk/AgentKey.h"

#include "disk/DiskScanRoot.h"
#include "model/SnapshotScanResult.h"

QString agentKey(QString pathOrName)
{
    constexpr char16_t lastAscii = 0x7f;
    for (QChar &character : pathOrName) {
        if (character.unicode() > lastAscii || !character.isLetterOrNumber())
            character = u'-';
    }
    return pathOrName;
}

QSet<QString> activeAgentSlugs(const SnapshotScanResult &snapshot)
{
    const QList<DiskScanRoot> roots = diskScanRoots(snapshot.projects);
    QSet<QString> slugs;
    for (const ProcessListener &listener : snapshot.allListeners()) {
        if (!listener.isAgentChat() || listener.workingDirectory.isEmpty())
            continue;
        slugs << agentKey(listener.workingDirectory);
        if (const DiskScanRoot *root = owningRoot(roots, listener.workingDirectory))
            slugs << agentKey(root->path);
    }
    return slugs;
}
