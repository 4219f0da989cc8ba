#include "disk/DockerRow.h"

#include "base/Literals.h"
#include "disk/insight/DockerDiskUsage.h"
#include "model/Formatters.h"

namespace DiskReclaimScanner {

namespace {

constexpr quint64 negligibleBytes = 1 << 20;

QString detailOf(const DockerDiskUsage &usage)
{
    QStringList amounts;
    for (const DockerDiskUsage::Category &category : usage.categories) {
        if (category.reclaimableBytes > 0)
            amounts << category.type.toLower() + u' ' + formattedFileSize(category.reclaimableBytes);
    }
    QString detail = u"reclaimable: %1."_s.arg(amounts.join(u", "));
    if (usage.diskImageOnDiskBytes) {
        const QString apparent = usage.diskImageApparentBytes
            ? u" (%1 apparent)"_s.arg(formattedFileSize(*usage.diskImageApparentBytes))
            : QString();
        detail += u" Its disk image uses %1 on disk%2."_s.arg(formattedFileSize(*usage.diskImageOnDiskBytes), apparent);
    }
    return detail
        + u" Docker keeps its own store. Run `docker system prune` to get it back (add `--volumes` for unused "
          u"volumes)."_s;
}

} // namespace

std::optional<ToolCacheItem> dockerReclaimable(const Host &host)
{
    const auto usage = DockerDiskUsage::read(host, DockerDiskUsage::DataFolder::skip);
    if (!usage || !usage->daemonAnswered || usage->reclaimableBytes() <= negligibleBytes)
        return std::nullopt;
    return ToolCacheItem{
        .path = u"docker://reclaimable"_s,
        .tool = u"Docker"_s,
        .title = u"Docker images, containers, volumes & build cache"_s,
        .detail = detailOf(*usage),
        .bytes = usage->reclaimableBytes(),
        .kind = ToolCacheItem::Kind::info,
    };
}

} // namespace DiskReclaimScanner
