#include "scan/DockerOutput.h"

#include "base/Json.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"

#include <cmath>

namespace {

constexpr qsizetype containerIDLength = 64;

/// One object a line: all of them, or nothing.
template<typename Decode, typename Value = std::invoke_result_t<Decode, JsonReader &>>
std::optional<QList<Value>> decodeLines(const QByteArray &output, Decode decode)
{
    QList<Value> values;
    for (const QByteArray &line : output.split('\n')) {
        if (line.isEmpty())
            continue;
        const auto value = decodeJson(line, decode);
        if (!value)
            return std::nullopt;
        values << *value;
    }
    return values;
}

QString readID(JsonReader &json, QStringView key)
{
    const QString id = json.required<QString>(key);
    if (!isHexadecimal(id, containerIDLength))
        json.invalidate();
    return id;
}

ContainerSnapshot readContainer(JsonReader &json)
{
    ContainerSnapshot container{
        .id = readID(json, u"id"),
        .name = json.required<QString>(u"name").section(u',', 0, 0),
        .ports = json.required<QString>(u"ports"),
        .composeProject = json.required<QString>(u"project"),
        .composeService = json.required<QString>(u"service"),
        .workingDirectory = json.required<QString>(u"folder"),
        .state = json.required<QString>(u"state"),
        .status = json.required<QString>(u"status"),
    };
    container.isPausedObserved = container.isPaused();
    return container;
}

struct Mount {
    /// Empty for a volume, or for anything else that is no folder of the host.
    QString source;
    QString destination;
    /// The name of a named volume, or empty.
    QString volume;
};

Mount readMount(JsonReader &json)
{
    const QString destination = json.optional<QString>(u"Destination").value_or(QString());
    const QString type = json.required<QString>(u"Type");
    if (type == u"volume")
        return {{}, destination, json.optional<QString>(u"Name").value_or(QString())};
    if (type != u"bind")
        return {{}, destination};
    // Docker Desktop reports the path by which its virtual machine reaches the folder.
    constexpr QStringView machinePrefix = u"/host_mnt/";
    const QString source = json.required<QString>(u"Source");
    return {source.startsWith(machinePrefix) ? source.mid(machinePrefix.size() - 1) : source, destination};
}

/// The host folder at `inside`, when the mount that holds it most closely is a host folder, or empty.
QString hostFolderOf(const QString &inside, const QList<Mount> &mounts)
{
    const Mount *closest = nullptr;
    for (const Mount &mount : mounts) {
        if (isAtOrUnder(inside, mount.destination)
            && (!closest || mount.destination.size() > closest->destination.size()))
            closest = &mount;
    }
    if (!closest || closest->source.isEmpty())
        return {};
    return closest->source + (closest->destination == u"/" ? inside : inside.mid(closest->destination.size()));
}

/// The number in front of `unit`, when that is how the text ends.
std::optional<double> amountOf(QStringView text, QStringView unit)
{
    bool isNumber = false;
    const double amount = text.endsWith(unit) ? text.chopped(unit.size()).toDouble(&isNumber) : 0;
    return isNumber && std::isfinite(amount) && amount >= 0 ? std::optional(amount) : std::nullopt;
}

std::optional<quint64> bytesOf(QStringView text)
{
    static constexpr std::pair<QStringView, double> units[] = {
        {u"B", 1},    {u"KiB", 0x1p10}, {u"MiB", 0x1p20}, {u"GiB", 0x1p30}, {u"TiB", 0x1p40},
        {u"kB", 1e3}, {u"MB", 1e6},     {u"GB", 1e9},     {u"TB", 1e12},
    };
    for (const auto &[unit, factor] : units) {
        if (const auto amount = amountOf(text, unit); amount && *amount * factor < 0x1p63)
            return quint64(*amount * factor);
    }
    return std::nullopt;
}

} // namespace

std::optional<QList<ContainerSnapshot>> parseContainerList(const QByteArray &output)
{
    return decodeLines(output, readContainer);
}

std::optional<QHash<QString, ContainerMounts>> parseContainerMounts(const QByteArray &output)
{
    const auto lines = decodeLines(output, [](JsonReader &json) {
        const bool hasMounts = json.optional<QJsonArray>(u"mounts").has_value();
        const QList<Mount> all = hasMounts ? json.requiredList(u"mounts", readMount) : QList<Mount>();
        QStringList folders = mapped(all, &Mount::source);
        folders.removeAll(QString());
        QStringList volumes = mapped(all, &Mount::volume);
        volumes.removeAll(QString());
        const QString workingFolder = json.optional<QString>(u"workdir").value_or(QString());
        const ContainerMounts mounts{
            folders, workingFolder.startsWith(u'/') ? hostFolderOf(workingFolder, all) : QString(), volumes};
        return std::pair(readID(json, u"id"), mounts);
    });
    return lines ? std::optional(QHash<QString, ContainerMounts>(lines->begin(), lines->end())) : std::nullopt;
}

std::optional<QHash<QString, QString>> parseBoundVolumes(const QByteArray &output)
{
    const auto lines = decodeLines(output, [](JsonReader &json) {
        const QString name = json.required<QString>(u"name");
        const QJsonObject options = json.optional<QJsonObject>(u"options").value_or(QJsonObject());
        const QStringList mountOptions = options.value(u"o").toString().split(u',');
        const bool isBound = options.value(u"type").toString() == u"none"
            && (mountOptions.contains(u"bind"_s) || mountOptions.contains(u"rbind"_s));
        const QString device = options.value(u"device").toString();
        return std::pair(name, isBound && device.startsWith(u'/') ? device : QString());
    });
    if (!lines)
        return std::nullopt;
    QHash<QString, QString> bound;
    for (const auto &[name, device] : *lines) {
        if (!device.isEmpty())
            bound.insert(name, device);
    }
    return bound;
}

std::optional<QHash<QString, ContainerStats>> parseContainerStats(const QByteArray &output)
{
    QHash<QString, ContainerStats> stats;
    const auto lines = decodeLines(output, [&](JsonReader &json) {
        const QString id = json.required<QString>(u"ID");
        const auto cpu = amountOf(json.required<QString>(u"CPUPerc"), u"%");
        const auto memory = bytesOf(json.required<QString>(u"MemUsage").section(u'/', 0, 0).trimmed());
        if (cpu && memory)
            stats.insert(id, {*cpu, *memory});
        return id;
    });
    return lines ? std::optional(stats) : std::nullopt;
}
