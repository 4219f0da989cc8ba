#include "platform/macos/MacSupervision.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "platform/macos/MacProcesses.h"

#include <QRegularExpression>

namespace {

constexpr int launchdPID = 1;
constexpr auto launchctlTimeout = 5s;

} // namespace

std::optional<QList<ProcessRow>> MacSupervision::rows()
{
    const auto output = runPs(m_programs, {u"-axww"_s, u"-o"_s, u"pid=,ppid=,uid=,pcpu=,lstart=,command="_s});
    if (!output)
        return std::nullopt;

    // A command line does not show where a path with blanks in it ends.
    QHash<int, ProcessRecord> records;
    for (const ProcessRecord &record : m_processes->processTable().value_or(QList<ProcessRecord>()))
        records.insert(record.pid, record);
    return mapped(parseProcessTable(*output), [&](ProcessRow row) {
        if (const ProcessRecord record = records.value(row.pid); record.is({row.pid, row.startTime})) {
            row.startStamp = record.startStamp;
            row.command = record.command;
            row.executablePath = record.executablePath;
        }
        return row;
    });
}

bool MacSupervision::adoptsOrphans(int pid)
{
    return pid == launchdPID;
}

QString MacSupervision::orphanReason() const
{
    return u"Its parent is launchd: the chat or terminal that started it is gone, and no LaunchAgent manages it."_s;
}

QList<ProcessRow> MacSupervision::unmanaged(const QList<ProcessRow> &rows)
{
    const auto listing = Shell::outputOf(m_programs.run(Tool::launchctl, {u"list"_s}, launchctlTimeout));
    // Every service is a child of launchd too. Without the list, none can be told from an orphan.
    if (!listing)
        return {};
    const QSet<int> launchdPIDs = parseLaunchctlList(*listing);
    return filtered(
        rows, [&](const ProcessRow &row) { return !launchdPIDs.contains(row.pid) && !isSystemOrAppPath(row.path()); });
}

QHash<int, quint64> MacSupervision::footprints(const QList<int> &pids)
{
    if (pids.isEmpty())
        return {};
    const auto usage = m_processes->usage().value_or(QHash<int, ProcessUsage>());
    QHash<int, quint64> bytes;
    for (const int pid : pids) {
        if (const auto found = usage.find(pid); found != usage.end())
            bytes.insert(pid, found->residentMemoryBytes);
    }
    return bytes;
}

QList<ProcessRow> parseProcessTable(const QByteArray &output)
{
    // Nine digits always fit into an int. The user "nobody" is printed as -2 or with ten digits.
    static const QRegularExpression shape(
        uR"(^\s*(\d{1,9})\s+(\d{1,9})\s+(-?\d{1,10})\s+(\d{1,9}(?:\.\d+)?)\s+((?:\S+\s+){4}\S+)\s(.+)$)"_s);
    QList<ProcessRow> rows;
    for (const QString &line : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts)) {
        const auto match = shape.match(line);
        if (!match.hasMatch())
            continue;
        rows.append({
            .pid = match.captured(1).toInt(),
            .ppid = match.captured(2).toInt(),
            .uid = int(match.captured(3).toLongLong()),
            .cpuPercent = match.captured(4).toDouble(),
            .startTime = match.captured(5).simplified(),
            .commandLine = match.captured(6),
        });
    }
    return rows;
}

QSet<int> parseLaunchctlList(const QByteArray &output)
{
    QSet<int> pids;
    for (const QString &line : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts)) {
        bool isNumber = false;
        const int pid = line.section(u'\t', 0, 0, QString::SectionSkipEmpty).toInt(&isNumber);
        if (isNumber)
            pids << pid;
    }
    return pids;
}

bool isSystemOrAppPath(const QString &path)
{
    static constexpr QStringView systemFolders[] = {u"/System/", u"/usr/libexec/",   u"/usr/sbin/",
                                                    u"/sbin/",   u"/Library/Apple/", u"/usr/bin/"};
    return path.contains(u".app/Contents/")
        || std::ranges::any_of(systemFolders, [&](QStringView folder) { return path.startsWith(folder); });
}
