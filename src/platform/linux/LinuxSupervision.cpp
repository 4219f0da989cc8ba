#include "platform/linux/LinuxSupervision.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "platform/linux/Proc.h"
#include "platform/linux/ProcessNames.h"

#include <QRegularExpression>

#include <unistd.h>

namespace {

constexpr int initPID = 1;

constexpr QStringView systemFolders[] = {u"/usr", u"/bin",  u"/sbin", u"/lib",      u"/etc",
                                         u"/opt", u"/snap", u"/app",  u"/nix/store"};

/// What the user installs for all, as with `npm install --global`, is a tool of theirs all the same.
bool isInstalledWithSystem(const QString &path)
{
    return !isAtOrUnder(path, u"/usr/local")
        && std::ranges::any_of(systemFolders, [&](QStringView folder) { return isAtOrUnder(path, folder); });
}

/// The first path among an interpreter's arguments is taken for its script.
bool runsSystemScript(const QStringList &arguments)
{
    const auto script = std::ranges::find_if(arguments.begin() + 1, arguments.end(), [](const QString &argument) {
        return argument.contains(u'/') && !argument.startsWith(u'-');
    });
    return script != arguments.end() && isInstalledWithSystem(*script);
}

bool sharesOurPIDNamespace(int pid)
{
    const auto space = Proc::link(pid, u"ns/pid");
    return space && space == Proc::link(getpid(), u"ns/pid");
}

bool isInManagedGroup(int pid)
{
    const auto groups = readFile(Proc::path(pid, u"cgroup"));
    return !groups || isManagedGroup(parseControlGroup(*groups), Proc::controlGroup(getpid()));
}

} // namespace

std::optional<QList<ProcessRow>> LinuxSupervision::rows()
{
    const auto table = m_processes->processTable();
    const auto usage = m_processes->usage();
    if (!table || !usage)
        return std::nullopt;
    const auto arguments = m_processes->processArguments(mapped(*table, &ProcessRecord::pid));
    return mapped(*table, [&](const ProcessRecord &record) {
        return ProcessRow{
            .pid = record.pid,
            .ppid = record.parentPID,
            .uid = record.userID,
            .cpuPercent = usage->value(record.pid).cpuPercent,
            .startTime = record.startTime,
            .commandLine = arguments.value(record.pid, {record.command}).join(u' '),
            .startStamp = record.startStamp,
            .command = record.command,
            .executablePath = record.executablePath,
        };
    });
}

bool LinuxSupervision::adoptsOrphans(int pid)
{
    return pid == initPID || isUserManager(m_processes->inspect(pid).value_or(ProcessRecord()));
}

QString LinuxSupervision::orphanReason() const
{
    return u"Its parent is init or your systemd --user: the chat or terminal that started it is gone, and no service "
           u"unit manages it."_s;
}

QList<ProcessRow> LinuxSupervision::unmanaged(const QList<ProcessRow> &rows)
{
    return filtered(rows, [this](const ProcessRow &row) { return isUnmanaged(row); });
}

QHash<int, quint64> LinuxSupervision::footprints(const QList<int> &pids)
{
    QHash<int, quint64> bytes;
    for (const int pid : pids) {
        if (const auto footprint = parseFootprint(readFile(Proc::path(pid, u"smaps_rollup")).value_or(QByteArray())))
            bytes.insert(pid, *footprint);
    }
    return bytes;
}

bool LinuxSupervision::isUnmanaged(const ProcessRow &row) const
{
    if (!sharesOurPIDNamespace(row.pid) || isInManagedGroup(row.pid))
        return false;
    // That is where a desktop starts its applets, and where a daemon moves to.
    const auto folder = Proc::link(row.pid, u"cwd");
    if (!folder || *folder == u"/" || *folder == normalizedPath(m_home))
        return false;
    const auto arguments = Proc::arguments(row.pid);
    if (!arguments || runsSystemScript(*arguments))
        return false;
    const auto record = m_processes->inspect(row.pid);
    return record && m_processes->owningApp(*record).isEmpty();
}

bool isUserManager(const ProcessRecord &process)
{
    return process.userID == int(getuid()) && process.command == u"systemd"
        && Proc::arguments(process.pid).value_or(QStringList()).contains(u"--user");
}

bool isManagedGroup(const QString &group, const QString &ownGroup)
{
    static const QRegularExpression container(uR"(/(docker|libpod|kubepods|lxc|machine|cri-containerd|crio)\b)"_s);
    if (group != ownGroup && group.contains(container))
        return true;
    // A service may divide its group further, so the innermost unit decides.
    for (QString unit = group; unit.size() > 1; unit = parentPath(unit)) {
        if (unit.endsWith(u".service") || unit.endsWith(u".scope"))
            return serviceName(unit).has_value();
    }
    return false;
}

std::optional<quint64> parseFootprint(const QByteArray &text)
{
    static const QRegularExpression figure(uR"(^(?:Swap)?Pss:\s+(\d{1,15}) kB$)"_s,
                                           QRegularExpression::MultilineOption);
    std::optional<quint64> bytes;
    for (const QRegularExpressionMatch &match : figure.globalMatch(QString::fromLatin1(text)))
        bytes = bytes.value_or(0) + match.captured(1).toULongLong() * 1024;
    return bytes;
}
