#pragma once

#include "disk/DiskReclaimScanner.h"
#include "kit/Workspace.h"

/// A real repository that ignores its cache folders, and a host without Docker.
class DiskFixture : public testing::Test
{
protected:
    DiskFixture();
    ~DiskFixture() override;

    DiskScanResult scan() const { return DiskReclaimScanner::scan(host, request); }

    /// Writes a file that is large enough to be an item of any kind, and gives its path.
    static QString writeLarge(const QString &path);
    /// A "node_modules" in `parent` as npm leaves it. Gives its path.
    static QString install(const QString &parent);
    static void setAge(const QString &path, std::chrono::seconds age);
    /// The paths of all items, sorted.
    static QStringList offered(const DiskScanResult &result);

    QString at(const QString &relativePath) const { return shop.path + u'/' + relativePath; }

    Host host = linuxHost({{{Tool::docker, {}}}});
    const Workspace workspace;
    const Repository shop = workspace.repository(u"shop"_s);
    DiskScanRequest request{.roots = {{shop.path, u"shop"_s, u"~/Work/shop"_s}}};
};
