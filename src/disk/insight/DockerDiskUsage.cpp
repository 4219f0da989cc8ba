#include "disk/insight/DockerDiskUsage.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "disk/TreeWalk.h"

#include <QDir>
#include <QFile>

#include <limits>

#include <sys/stat.h>

namespace {

constexpr auto answerTimeout = 15s;
constexpr quint64 bytesPerBlock = 512;

/// "1.2GB (50%)".
quint64 bytesIn(const QJsonValue &field)
{
    constexpr std::pair<QStringView, double> units[] = {
        {u"TB", 1e12}, {u"GB", 1e9}, {u"MB", 1e6}, {u"kB", 1e3}, {u"B", 1}};
    const QString word = field.toString().section(u' ', 0, 0, QString::SectionSkipEmpty);
    for (const auto &[unit, factor] : units) {
        if (!word.endsWith(unit))
            continue;
        const double bytes = word.chopped(unit.size()).toDouble() * factor;
        return bytes >= 0 && bytes < double(std::numeric_limits<quint64>::max()) ? quint64(bytes) : 0;
    }
    return 0;
}

qint64 countIn(const QJsonValue &field)
{
    return field.isString() ? field.toString().toLongLong() : field.toInteger();
}

void addDiskImage(DockerDiskUsage &usage, const QString &machines)
{
    for (const QString &name : QDir(machines).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = machines + u'/' + name + u"/data/Docker.raw"_s;
        struct stat status;
        if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
            continue;
        usage.diskImagePath = path;
        usage.diskImageOnDiskBytes = quint64(status.st_blocks) * bytesPerBlock;
        usage.diskImageApparentBytes = quint64(status.st_size);
        return;
    }
}

} // namespace

quint64 DockerDiskUsage::reclaimableBytes() const
{
    return summed(categories, &Category::reclaimableBytes);
}

std::optional<DockerDiskUsage> DockerDiskUsage::read(const Host &host, DataFolder dataFolder)
{
    if (!host.programs.find(Tool::docker) && !entryExists(host.places.dockerData))
        return std::nullopt;

    const auto answer = Shell::outputOf(
        host.programs.run(Tool::docker, {u"system"_s, u"df"_s, u"--format"_s, u"{{json .}}"_s}, answerTimeout));
    DockerDiskUsage usage{.categories = parseSystemDF(answer.value_or("")), .daemonAnswered = answer.has_value()};
    addDiskImage(usage, host.places.dockerMachines);
    if (dataFolder == DataFolder::measure)
        usage.dataFolderOnDiskBytes = DiskReclaimScanner::walk(host.places.dockerData).bytes;
    return usage;
}

QList<DockerDiskUsage::Category> DockerDiskUsage::parseSystemDF(const QByteArray &output)
{
    QList<Category> categories;
    for (const QByteArray &line : output.split('\n')) {
        const QJsonObject row = parseJsonObject(line).value_or(QJsonObject());
        if (!row[u"Type"].isString())
            continue;
        categories.append({
            .type = row[u"Type"].toString(),
            .totalCount = countIn(row[u"TotalCount"]),
            .activeCount = countIn(row[u"Active"]),
            .sizeBytes = bytesIn(row[u"Size"]),
            .reclaimableBytes = bytesIn(row[u"Reclaimable"]),
        });
    }
    return categories;
}
