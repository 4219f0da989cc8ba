#include "platform/linux/LinuxProcesses.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Locked.h"
#include "base/Parallel.h"
#include "base/Paths.h"
#include "platform/Signalling.h"
#include "platform/linux/CpuMeter.h"
#include "platform/linux/InstalledApplications.h"
#include "platform/linux/Proc.h"
#include "platform/linux/ProcessNames.h"

#include <QDeadlineTimer>

#include <unistd.h>

namespace {

constexpr auto applicationsLifetime = 5min;

struct Names {
    QString command;
    QString executablePath;
    QString application;
};

/// Names with what tells that they still hold: the same process, and no other program in it.
struct KnownNames {
    quint64 startTicks = 0;
    QByteArray kernelName;
    Names names;
};

Names namesOf(const ProcStat &process, const InstalledApplications &applications)
{
    const QString executablePath = Proc::link(process.pid, u"exe").value_or(QString());
    return {commandName(process, executablePath), executablePath, applications.owning(executablePath)};
}

ProcessRecord recordOf(const ProcStat &process, const Proc::Boot &boot, const InstalledApplications &applications)
{
    const Names names = namesOf(process, applications);
    return {
        .pid = process.pid,
        .parentPID = process.parentPID,
        .userID = process.userID,
        .nice = process.nice,
        .state = QChar::fromLatin1(process.state),
        .startTime = boot.startTime(process),
        .startStamp = boot.startStamp(process),
        .command = names.command,
        .executablePath = names.executablePath,
        .leadsTerminalSession = process.sessionID == process.pid && process.terminal != 0,
        .application = names.application,
    };
}

quint64 residentBytes(const ProcStat &process)
{
    static const auto pageSize = quint64(::sysconf(_SC_PAGESIZE));
    return process.residentPages * pageSize;
}

std::optional<QHash<int, ProcessUsage>> usageOf(const QList<CpuMeter::Measured> &processes)
{
    const auto boot = Proc::Boot::current();
    if (!boot)
        return std::nullopt;
    QHash<int, ProcessUsage> usage;
    usage.reserve(processes.size());
    for (const auto &[stat, cpuPercent] : processes) {
        usage[stat.pid] = {
            .cpuPercent = cpuPercent,
            .residentMemoryBytes = residentBytes(stat),
            .state = QChar::fromLatin1(stat.state),
            .startTime = boot->startTime(stat),
            .userID = stat.userID,
            .nice = stat.nice,
            .startStamp = boot->startStamp(stat),
        };
    }
    return usage;
}

template<typename Value, typename Read>
QHash<int, Value> readEach(const QList<int> &pids, Read read)
{
    QHash<int, Value> values;
    for (const int pid : pids) {
        if (const std::optional<Value> value = read(pid))
            values.insert(pid, *value);
    }
    return values;
}

class LinuxProcesses : public Processes
{
public:
    explicit LinuxProcesses(const Places &places) : m_home(normalizedPath(places.home)) {}

    std::optional<QList<ProcessRecord>> processTable() override
    {
        const auto boot = Proc::Boot::current();
        const auto stats = Proc::allStats();
        if (!boot || !stats)
            return std::nullopt;
        const InstalledApplications installed = applications();
        return mapped(*stats, [&](const ProcStat &stat) { return recordOf(stat, *boot, installed); });
    }

    std::optional<QList<ProcessIdentity>> processIdentities() override
    {
        const auto boot = Proc::Boot::current();
        const auto stats = Proc::allStats(Proc::Owners::leftOut);
        if (!boot || !stats)
            return std::nullopt;
        return mapped(*stats, [&](const ProcStat &stat) {
            return ProcessIdentity{stat.pid, boot->startTime(stat), boot->startStamp(stat)};
        });
    }

    std::optional<ProcessRecord> inspect(int pid) override
    {
        const auto boot = Proc::Boot::current();
        const auto stat = Proc::stat(pid);
        if (!boot || !stat || stat->hasEnded())
            return std::nullopt;
        return recordOf(*stat, *boot, applications());
    }

    bool processIsMissing(int pid) override
    {
        const auto stat = Proc::stat(pid);
        return stat ? stat->hasEnded() : isPIDFree(pid);
    }

    std::optional<QHash<int, ProcessUsage>> usage() override
    {
        const auto measured = m_meter.measure();
        return measured ? usageOf(*measured) : std::nullopt;
    }

    MachineSample sample() override
    {
        const auto measured = m_meter.measure();
        return measured ? MachineSample{usageOf(*measured), loadOf(*measured)} : MachineSample{};
    }

    std::optional<QList<ListeningPort>> listeningPorts() override { return Proc::listeningPorts(); }

    QHash<int, QString> workingDirectories(const QList<int> &pids) override
    {
        return readEach<QString>(pids, [](int pid) { return Proc::link(pid, u"cwd"); });
    }

    QHash<int, QStringList> processArguments(const QList<int> &pids) override
    {
        return readEach<QStringList>(pids, Proc::arguments);
    }

    QHash<int, HeldFiles> heldFiles(const QList<int> &pids) override
    {
        Proc::BoundSockets sockets;
        return readEach<HeldFiles>(pids, [&](int pid) { return Proc::heldFiles(pid, sockets); });
    }

    ProcessView viewOf(int pid) override { return Proc::view(pid); }

    QHash<int, WorkingFolder> workingFolders(const QList<int> &pids) override
    {
        const auto ours = Proc::link(::getpid(), u"ns/mnt");
        const QList<std::optional<WorkingFolder>> read =
            Parallel::map(pids, Proc::readers, [&](int pid) -> std::optional<WorkingFolder> {
                auto path = Proc::link(pid, u"cwd");
                if (!path)
                    return std::nullopt;
                return WorkingFolder{std::move(*path), Proc::view(pid, ours)};
            });
        QHash<int, WorkingFolder> folders;
        for (qsizetype index = 0; index < pids.size(); ++index) {
            if (read[index])
                folders.insert(pids[index], *read[index]);
        }
        return folders;
    }

    std::optional<QList<Mount>> mountsOf(int pid) override
    {
        return parseMountTable(readFile(Proc::path(pid, u"mountinfo")).value_or(QByteArray()));
    }

    QString owningApp(const ProcessRecord &process) override
    {
        if (!process.application.isEmpty())
            return process.application;
        // Only the top of a service is the service. Below it may be a terminal, and the user's own work.
        const QString group = Proc::controlGroup(process.pid);
        if (const auto service = serviceName(group); service && group != Proc::controlGroup(process.parentPID))
            return *service;
        return isInstalledPart(process.executablePath) ? process.command : QString();
    }

    SignalOutcome signal(const ProcessIdentity &process, Signal signal) override
    {
        return signalIfSame(*this, process, signal, [&]() -> std::optional<ProcessIdentity> {
            const auto record = inspect(process.pid);
            return record ? std::optional(record->identity()) : std::nullopt;
        });
    }

private:
    struct Catalogue {
        std::optional<InstalledApplications> applications;
        QDeadlineTimer expiry;
    };

    InstalledApplications applications()
    {
        return m_catalogue.with([&](Catalogue &catalogue) {
            if (catalogue.expiry.hasExpired())
                catalogue = {InstalledApplications(m_home), QDeadlineTimer(applicationsLifetime)};
            return *catalogue.applications;
        });
    }

    /// Names cost more than all the figures together, so they are read once for each process.
    QList<ProcessLoad> loadOf(const QList<CpuMeter::Measured> &processes)
    {
        const InstalledApplications installed = applications();
        const QHash<int, KnownNames> earlier = m_names.value();
        QHash<int, KnownNames> known;
        known.reserve(processes.size());
        QList<ProcessLoad> load;
        load.reserve(processes.size());
        for (const auto &[stat, cpuPercent] : processes) {
            // The kernel's own work is the machine's and no program's: nobody can quit a flush worker.
            if (stat.isKernelThread())
                continue;
            const auto found = earlier.constFind(stat.pid);
            const bool holds =
                found != earlier.constEnd() && found->startTicks == stat.startTicks && found->kernelName == stat.name;
            const Names names = holds ? found->names : namesOf(stat, installed);
            known.insert(stat.pid, {stat.startTicks, stat.name, names});
            load.append({stat.pid, stat.parentPID, cpuPercent, residentBytes(stat), names.command, names.executablePath,
                         names.application});
        }
        m_names.with([&](QHash<int, KnownNames> &names) { names.swap(known); });
        return load;
    }

    QString m_home;
    CpuMeter m_meter;
    Locked<Catalogue> m_catalogue;
    Locked<QHash<int, KnownNames>> m_names;
};

} // namespace

std::shared_ptr<Processes> linuxProcesses(const Places &places)
{
    return std::make_shared<LinuxProcesses>(places);
}
