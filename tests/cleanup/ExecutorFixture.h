#pragma once

#include "cleanup/CleanupExecutor.h"
#include "kit/Workspace.h"
#include "scan/SnapshotScanner.h"

/// The real executor and the real scanner over one real repository.
class ExecutorFixture : public testing::Test
{
protected:
    SnapshotScanResult scan() const { return SnapshotScanner(host).scanResult(workspace.settings()); }

    MassActionStatus run(const MassActionKind &kind, const SnapshotScanResult &snapshot) const
    {
        return execute(host, MassActionItem::single(kind, u"Step"_s), snapshot, protectedPaths);
    }

    /// The machine's own containers are not ours to see.
    Host host = linuxHost({{{Tool::docker, {}}}});
    QStringList protectedPaths;
    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    const QString shopID = shop.path + u"/.git"_s;
};
