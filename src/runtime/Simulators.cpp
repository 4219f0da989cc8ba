#include "runtime/Simulators.h"

#include "base/Files.h"
#include "base/Json.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"

namespace LeftoverScanner {
namespace {

constexpr auto listTimeout = 15s;
constexpr std::chrono::seconds recentUse = 30min;
constexpr double busyPercent = 25;

/// Each booted device has a launcher of its own, with all of its processes below it.
bool isDeviceLauncher(const ProcessRow &row)
{
    return row.commandLine.contains(u"launchd_sim");
}

/// "iOS 17.0" for "com.apple.CoreSimulator.SimRuntime.iOS-17-0".
QString readableRuntime(const QString &identifier)
{
    const QStringList words =
        QString(identifier).remove(u"com.apple.CoreSimulator.SimRuntime."_s).split(u'-', Qt::SkipEmptyParts);
    return words.size() < 2 ? identifier : words.first() + u' ' + words.mid(1).join(u'.');
}

QList<ProcessRow> processesOf(const QString &udid, const ProcessForest &processes)
{
    for (const ProcessRow &row : processes.rows()) {
        if (isDeviceLauncher(row) && row.commandLine.contains(u"/Devices/"_s + udid + u'/'))
            return QList{row} + processes.descendants(row.pid);
    }
    return {};
}

QStringList appsAmong(const QList<ProcessRow> &rows)
{
    constexpr QStringView suffix = u".app";
    QStringList apps;
    for (const ProcessRow &row : rows) {
        if (!row.commandLine.contains(u"/Containers/Bundle/Application/"))
            continue;
        const QStringList parts = row.commandLine.split(u'/');
        const auto bundle = std::ranges::find_if(parts, [&](const QString &part) { return part.endsWith(suffix); });
        if (bundle != parts.end())
            apps << bundle->chopped(suffix.size());
    }
    apps.sort();
    apps.removeDuplicates();
    return apps;
}

std::optional<QString> whyInUse(const SimulatorRecord &device, const QList<ProcessRow> &own,
                                const ProcessForest &processes, const QDateTime &now)
{
    for (const ProcessRow &row : processes.rows()) {
        if (row.commandLine.contains(device.udid) && !isDeviceLauncher(row)
            && !row.commandLine.contains(u"CoreSimulator.framework") && !findBy(own, &ProcessRow::pid, row.pid))
            return lastPathComponent(row.program()) + u" is using it"_s;
    }
    if (device.lastUsedAt && device.lastUsedAt->secsTo(now) < recentUse.count())
        return u"used %1 min ago"_s.arg(std::max<qint64>(1, device.lastUsedAt->secsTo(now) / 60));
    if (const double cpuPercent = summed(own, &ProcessRow::cpuPercent); cpuPercent >= busyPercent)
        return u"busy right now (%1% CPU)"_s.arg(qint64(cpuPercent));
    return std::nullopt;
}

} // namespace

std::optional<QList<SimulatorRecord>> parseBootedSimulators(const QByteArray &json)
{
    const QJsonValue devices = parseJsonObject(json).value_or(QJsonObject()).value(u"devices");
    if (!devices.isObject())
        return std::nullopt;

    QList<SimulatorRecord> records;
    for (const QString &runtime : devices.toObject().keys()) {
        if (!devices[runtime].isArray())
            return std::nullopt;
        for (const QJsonValue device : devices[runtime].toArray()) {
            const QString udid = device[u"udid"].toString();
            if (device[u"state"].toString() == u"Booted" && !udid.isEmpty()) {
                records.append({udid, device[u"name"].toString(udid), readableRuntime(runtime),
                                timeFromIsoText(device[u"lastUsedAt"].toString())});
            }
        }
    }
    std::ranges::stable_sort(records, std::less(), &SimulatorRecord::name);
    return records;
}

std::optional<QList<BootedSimulator>> simulators(const Host &host, const ProcessForest &processes, const QDateTime &now)
{
    // The tool is slow, so it is only asked when a device seems to run.
    if (!entryExists(host.places.home + u"/Library/Developer/CoreSimulator/Devices"_s)
        || std::ranges::none_of(processes.rows(), isDeviceLauncher))
        return QList<BootedSimulator>();
    const auto output = Shell::outputOf(
        host.programs.run(Tool::xcrun, {u"simctl"_s, u"list"_s, u"devices"_s, u"booted"_s, u"-j"_s}, listTimeout));
    const auto devices = output ? parseBootedSimulators(*output) : std::nullopt;
    if (!devices)
        return std::nullopt;

    auto booted = mapped(*devices, [&](const SimulatorRecord &device) {
        const QList<ProcessRow> own = processesOf(device.udid, processes);
        return BootedSimulator{
            .udid = device.udid,
            .name = device.name,
            .runtime = device.runtime,
            .lastUsedAt = device.lastUsedAt,
            .memoryBytes = footprintOf(own, *host.supervision),
            .processCount = int(own.size()),
            .apps = appsAmong(own),
            .cpuPercent = summed(own, &ProcessRow::cpuPercent),
            .inUse = whyInUse(device, own, processes, now),
        };
    });
    std::ranges::stable_sort(booted, std::greater(), &BootedSimulator::memoryBytes);
    return booted;
}

} // namespace LeftoverScanner
