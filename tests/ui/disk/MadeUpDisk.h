#pragma once

#include "disk/AgentKey.h"
#include "disk/DiskScanResult.h"
#include "kit/MadeUp.h"
#include "kit/Sandbox.h"
#include "kit/store/StoreFixture.h"

inline constexpr quint64 megabyte = 1 << 20;

/// A store with two projects and a disk scan that has items of every kind and grade.
class MadeUpDisk : public StoreFixture
{
protected:
    MadeUpDisk()
    {
        options.operations.diskScanOperation = [found = found, gate = diskScans](const DiskScanRequest &) {
            gate.pass();
            return found->value();
        };
        SnapshotScanResult snapshot{.projects = {shop, blog}};
        snapshot.unownedListeners = {MadeUp::agentChat(41, u"/srv/other.app"_s)};
        show(snapshot);
    }
    ~MadeUpDisk() override { diskScans.open(); }

    static CacheDirItem cache(const ProjectSnapshot &project, const QString &name, quint64 megabytes)
    {
        return {.path = project.rootPath + u'/' + name,
                .name = name,
                .projectName = project.name,
                .contextPath = u"main"_s,
                .rootPath = project.rootPath,
                .bytes = megabytes * megabyte};
    }

    ArtifactItem artifact(const QString &name, ArtifactCategory category, quint64 megabytes)
    {
        return {.path = shop.rootPath + u"/out/"_s + name,
                .name = name,
                .relativePath = u"out/"_s + name,
                .projectName = shop.name,
                .category = category,
                .rootPath = shop.rootPath,
                .bytes = megabytes * megabyte,
                .modifiedAt = state().now().addDays(-2)};
    }

    /// Safe: 100 + 200 + 10 + 50 MB. In use: 20 MB. To review: 400 + 30 + 4 + 1 MB, and Docker's 5000 MB.
    DiskScanResult everyKind()
    {
        return {
            .caches = {cache(shop, u"node_modules"_s, 400), cache(shop, u".next"_s, 100), cache(blog, u"dist"_s, 200)},
            .agentSpaces = {{u"/tmp/claude-1/shop"_s, u"Shop scratch"_s, u"here"_s, agentKey(shop.rootPath),
                             10 * megabyte},
                            {u"/tmp/claude-1/other"_s, u"Other scratch"_s, u"elsewhere"_s, u"-srv-other-app"_s,
                             20 * megabyte}},
            .artifacts = {artifact(u"demo.mp4"_s, ArtifactCategory::video, 30),
                          artifact(u"shot.png"_s, ArtifactCategory::image, 4)},
            .toolCaches = {{.path = Sandbox::home() + u"/.npm"_s,
                            .tool = u"npm"_s,
                            .title = u"npm cache"_s,
                            .bytes = 50 * megabyte},
                           {.path = u"docker://reclaimable"_s,
                            .tool = u"Docker"_s,
                            .title = u"Unused images"_s,
                            .bytes = 5000 * megabyte,
                            .kind = ToolCacheItem::Kind::info}},
            .olderVersions = {{.path = shop.rootPath + u"/plan-v1.pdf"_s,
                               .name = u"plan-v1.pdf"_s,
                               .relativePath = u"plan-v1.pdf"_s,
                               .projectName = shop.name,
                               .rootPath = shop.rootPath,
                               .bytes = megabyte,
                               .modifiedAt = state().now().addDays(-3),
                               .keptName = u"plan-v2.pdf"_s,
                               .keptModifiedAt = state().now()}},
        };
    }

    /// What disk scans find from now on.
    void setDisk(const DiskScanResult &scan) const
    {
        found->with([&](DiskScanResult &current) { current = scan; });
    }

    /// The same, and the store has it at once.
    void showDisk(const DiskScanResult &scan)
    {
        setDisk(scan);
        state().diskScan.set(scan);
    }

    const Gate diskScans;
    const std::shared_ptr<Locked<DiskScanResult>> found = std::make_shared<Locked<DiskScanResult>>();
    const ProjectSnapshot shop = MadeUp::project(u"shop"_s);
    const ProjectSnapshot blog = MadeUp::project(u"blog"_s);
};
