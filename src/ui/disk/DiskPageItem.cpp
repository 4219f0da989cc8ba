#include "ui/disk/DiskPageItem.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "model/Formatters.h"

namespace {

QString symbolOf(ArtifactCategory category)
{
    switch (category) {
    case ArtifactCategory::image:
        return u"photo"_s;
    case ArtifactCategory::video:
        return u"film"_s;
    case ArtifactCategory::audio:
        return u"waveform"_s;
    case ArtifactCategory::document:
        return u"doc.text"_s;
    case ArtifactCategory::archive:
        return u"archivebox"_s;
    case ArtifactCategory::data:
        break;
    }
    return u"tablecells"_s;
}

} // namespace

DiskPageItem diskPageItem(const CacheDirItem &item, const DiskGrader &grader)
{
    return {.id = item.path,
            .kind = DiskKind::cache,
            .title = item.name,
            .subtitle = dotted({item.projectName, item.contextPath}),
            .bytes = item.bytes,
            .verdict = grader.verdict(item),
            .excludeName = lastPathComponent(item.path),
            .isDirectory = true,
            .fallbackIcon = u"shippingbox"_s};
}

DiskPageItem diskPageItem(const AgentSpaceItem &item, const DiskGrader &grader)
{
    return {.id = item.path,
            .kind = DiskKind::space,
            .title = item.title,
            .subtitle = item.detail,
            .bytes = item.bytes,
            .verdict = grader.verdict(item),
            .isDirectory = true,
            .fallbackIcon = u"wand.and.stars"_s};
}

DiskPageItem diskPageItem(const ArtifactItem &item, const DiskGrader &grader)
{
    // A folder that holds one large file is a folder all the same.
    const bool isFolder = item.name.endsWith(u'/');
    return {.id = item.path,
            .kind = DiskKind::artifact,
            .title = item.name,
            .subtitle = dotted({item.fileCount > 1 ? counted(item.fileCount, u"file"_s) : QString(), item.projectName,
                                item.relativePath, coarseAgo(item.modifiedAt, grader.now())}),
            .bytes = item.bytes,
            .verdict = grader.verdict(item),
            .isDirectory = isFolder,
            .fallbackIcon = isFolder ? u"folder.fill"_s : symbolOf(item.category),
            .isVideo = item.category == ArtifactCategory::video,
            .fileCount = item.fileCount};
}

DiskPageItem diskPageItem(const OlderVersionItem &item, const DiskGrader &grader)
{
    return {.id = item.path,
            .kind = DiskKind::version,
            .title = item.name,
            .subtitle = dotted({item.projectName, item.relativePath, coarseAgo(item.modifiedAt, grader.now()),
                                u"newer: "_s + item.keptName}),
            .bytes = item.bytes,
            .verdict = grader.verdict(item),
            .fallbackIcon = u"doc.on.doc"_s};
}

DiskPageItem diskPageItem(const ToolCacheItem &item, const DiskGrader &grader)
{
    return {.id = item.path,
            .kind = DiskKind::tool,
            .title = item.title,
            .subtitle = dotted({item.tool, item.isActionable() ? abbreviatedPath(item.path) : u"managed by Docker"_s}),
            .bytes = item.bytes,
            .verdict = grader.verdict(item),
            .isDirectory = item.isActionable(),
            .fallbackIcon = u"shippingbox"_s,
            .selectable = item.isActionable()};
}
