#include "scan/DockerOutput.h"

#include "base/Json.h"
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

/// Empty for a volume, or for anything else that is no folder of the host.
QString readHostFolder(JsonReader &json)
{
    if (json.required<QString>(u"Type") != u"bind")
        return {};
    // Docker Desktop reports the path by which its virtual machine reaches the folder.
    constexpr QStringView machinePrefix = u"/host_mnt/";
    const QString source = json.required<QString>(u"Source");
    return source.startsWith(machinePrefix) ? source.mid(machinePrefix.size() - 1) : source;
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

std::optional<QHash<QString, QStringList>> parseContainerMounts(const QByteArray &output)
{
    const auto lines = decodeLines(output, [](JsonReader &json) {
        const bool hasMounts = json.optional<QJsonArray>(u"mounts").has_value();
        QStringList folders = hasMounts ? json.requiredList(u"mounts", readHostFolder) : QStringList();
        folders.removeAll(QString());
        return std::pair(readID(json, u"id"), folders);
    });
    return lines ? std::optional(QHash<QString, QStringList>(lines->begin(), lines->end())) : std::nullopt;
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
