#include "scan/ProcessScan.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "scan/AgentNames.h"
#include "scan/ProcessRelationships.h"
#include "scan/UsageSample.h"

#include <unistd.h>

namespace {

constexpr int chatPort = 0;
constexpr int noPort = -1;
constexpr double busyCPUPercent = 20;
constexpr quint64 busyMemoryBytes = quint64(500) << 20;

/// They hold the ports of containers, which are listed as containers.
constexpr QStringView dockerProxies[] = {u"docker-proxy", u"com.docker.", u"vpnkit", u"rootlesskit", u"rootlessport"};

/// A browser starts the helper of an extension with one of these among its arguments.
constexpr QStringView extensionHostMarks[] = {u"chrome-extension://", u"/NativeMessagingHosts/",
                                              u"/native-messaging-hosts/"};

ScanIssue unreadable(const QString &what)
{
    return {ScanSource::processes,
            u"Velk Zeduv could not read %1, so it cannot tell what is running. Scan again."_s.arg(what)};
}

bool isDockerProxy(const ProcessRecord &process)
{
    return std::ranges::any_of(dockerProxies, [&](QStringView name) { return process.command.startsWith(name); });
}

bool isExtensionHost(const QStringList &arguments)
{
    const QString text = arguments.join(u' ');
    return std::ranges::any_of(extensionHostMarks, [&](QStringView mark) { return text.contains(mark); });
}

bool isBusy(const ProcessUsage &usage)
{
    return usage.cpuPercent >= busyCPUPercent || usage.residentMemoryBytes >= busyMemoryBytes;
}

/// One reading of the process table, and the questions that a scan asks of it.
class ProcessTree
{
public:
    explicit ProcessTree(const QList<ProcessRecord> &table) : ProcessTree(table, relationshipsOf(table)) {}

    ProcessRecord process(int pid) const { return m_processes.value(pid); }

    /// The entries that the scan lists, in its order.
    QList<ListeningPort> entries(const QList<ListeningPort> &ports, const QHash<int, ProcessUsage> &usage) const
    {
        QList<ListeningPort> entries = filtered(ports, [&](ListeningPort entry) { return isListable(entry.pid); });
        for (const int pid : m_processes.keys()) {
            if (!isListable(pid))
                continue;
            if (m_origins.isChat(pid))
                entries.append({pid, chatPort});
            else if (isBusy(usage.value(pid)) && isAgentWork(pid) && !findBy(ports, &ListeningPort::pid, pid))
                entries.append({pid, noPort});
        }
        return sortedUnique(entries);
    }

    std::optional<AgentOrigins::Origin> chatAbove(int pid) const
    {
        const auto origin = m_origins.startedBy(pid);
        return origin && origin->kind == AgentOrigins::Kind::chat ? origin : std::nullopt;
    }

    ProcessListener listener(ListeningPort entry, const QHash<int, QString> &folders) const
    {
        const ProcessRecord record = process(entry.pid);
        const auto chat = chatAbove(entry.pid);
        const auto agent = entry.port == noPort ? m_origins.startedBy(entry.pid) : chat;
        const auto application = nearestAncestor(entry.pid, m_applications, m_parents);
        const QString ownFolder = folders.value(entry.pid);
        return {
            .pid = entry.pid,
            .command = record.command,
            .port = entry.port,
            .workingDirectory = normalizedPath(chat ? folders.value(chat->pid, ownFolder) : ownFolder),
            .ownWorkingDirectory = normalizedPath(ownFolder),
            .state = record.state,
            .nice = record.nice,
            .startTime = record.startTime,
            .startStamp = record.startStamp,
            .userID = record.userID,
            .executablePath = record.executablePath,
            .parentApp = application ? process(*application).application : QString(),
            .agentChat = agent ? agent->name : QString(),
        };
    }

private:
    ProcessTree(const QList<ProcessRecord> &table, const ProcessRelationships &relationships)
        : m_parents(relationships.parentByPID), m_origins(relationships)
    {
        for (const ProcessRecord &record : table) {
            m_processes.insert(record.pid, record);
            if (!record.application.isEmpty())
                m_applications << record.pid;
        }
    }

    bool isListable(int pid) const
    {
        const auto record = m_processes.constFind(pid);
        return record != m_processes.constEnd() && record->userID == m_userID && pid != m_ownPID
            && !isDockerProxy(*record);
    }

    /// Our query server runs below a chat too, but neither it nor the programs it scans with are that chat's work.
    bool isAgentWork(int pid) const
    {
        const QString ownExecutable = process(m_ownPID).executablePath;
        const auto isOurs = [&](int other) {
            return !ownExecutable.isEmpty() && process(other).executablePath == ownExecutable;
        };
        return m_origins.startedBy(pid) && !isOurs(pid) && !isOurs(m_parents.value(pid));
    }

    const int m_ownPID = ::getpid();
    const int m_userID = int(::getuid());
    QHash<int, ProcessRecord> m_processes;
    QHash<int, int> m_parents;
    AgentOrigins m_origins;
    QSet<int> m_applications;
};

/// Some agents are a script that only starts the real tool. The two are one chat.
QList<ProcessListener> withoutLaunchers(const QList<ProcessListener> &listeners, const ProcessTree &tree)
{
    return filtered(listeners, [&](const ProcessListener &outer) {
        const auto isItsTool = [&](const ProcessListener &inner) {
            return inner.isAgentChat() && tree.process(inner.pid).parentPID == outer.pid
                && inner.command == outer.command && inner.workingDirectory == outer.workingDirectory;
        };
        const auto isItsPort = [&](const ProcessListener &other) { return other.pid == outer.pid && other.port > 0; };
        return !outer.isAgentChat() || !isInterpreter(lastPathComponent(outer.executablePath))
            || std::ranges::none_of(listeners, isItsTool) || std::ranges::any_of(listeners, isItsPort);
    });
}

/// Nothing when no folder at all can be read.
std::optional<QList<ProcessListener>> describe(const QList<ListeningPort> &entries, const ProcessTree &tree,
                                               Processes &processes)
{
    if (entries.isEmpty())
        return QList<ProcessListener>();

    // Our own folder can always be read, so it tells a failed reader from processes that keep theirs to themselves.
    QList<int> pids{::getpid()};
    for (const ListeningPort &entry : entries) {
        pids << entry.pid;
        if (const auto chat = tree.chatAbove(entry.pid))
            pids << chat->pid;
    }
    pids = sortedUnique(pids);
    const QHash<int, QString> folders = processes.workingDirectories(pids);
    if (folders.isEmpty())
        return std::nullopt;

    const QHash<int, QStringList> arguments = processes.processArguments(pids);
    const auto listenerFor = [&](ListeningPort entry) {
        ProcessListener listener = tree.listener(entry, folders);
        listener.owningApp = isExtensionHost(arguments.value(entry.pid)) ? u"Browser extension host"_s
                                                                         : processes.owningApp(tree.process(entry.pid));
        return listener;
    };
    return withoutLaunchers(mapped(entries, listenerFor), tree);
}

} // namespace

ProcessScan scanProcesses(const Host &host)
{
    Processes &processes = *host.processes;
    const auto usage = processes.usage();
    // In this order, every listener that still lives is in the table.
    const auto ports = processes.listeningPorts();
    const auto table = processes.processTable();
    if (!table)
        return {.issues = {unreadable(u"the process list"_s)}};

    ProcessScan scan;
    if (!ports)
        scan.issues << unreadable(u"which processes listen on ports"_s);
    if (!usage) {
        scan.issues.append({.source = ScanSource::processUsage,
                            .message = u"Velk Zeduv could not read how much CPU and memory processes use."_s,
                            .blocksCleanup = false});
    }

    const ProcessTree tree(*table);
    const auto figures = usage.value_or(QHash<int, ProcessUsage>());
    const auto listeners = describe(tree.entries(ports.value_or(QList<ListeningPort>()), figures), tree, processes);
    if (listeners)
        scan.listeners = withUsage(*listeners, figures);
    else
        scan.issues << unreadable(u"the working folders of processes"_s);
    return scan;
}
