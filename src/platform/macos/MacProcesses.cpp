#include "platform/macos/MacProcesses.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "platform/Signalling.h"
#include "platform/macos/ProcessText.h"

#include <unistd.h>

namespace {

constexpr auto inspectionTimeout = 20s;
constexpr auto tableColumns = u"pid=,ppid=,uid=,nice=,stat=,tty=,lstart=,comm=";

QString commaSeparated(const QList<int> &pids)
{
    return mapped(pids, [](int pid) { return QString::number(pid); }).join(u',');
}

/// A machine without any process is output that we did not understand.
template<typename Table>
std::optional<Table> unlessEmpty(Table table)
{
    return table.isEmpty() ? std::nullopt : std::optional(std::move(table));
}

/// ps joins arguments with blanks. Words that together name an existing path were one argument.
QStringList splitArguments(const QString &text)
{
    constexpr qsizetype mostWordsInPath = 8;
    const QStringList words = text.split(u' ');
    QStringList arguments;
    for (qsizetype index = 0; index < words.size();) {
        qsizetype count = words[index].startsWith(u'/') ? std::min(mostWordsInPath, words.size() - index) : 1;
        while (count > 1 && !entryExists(words.sliced(index, count).join(u' ')))
            --count;
        arguments << words.sliced(index, count).join(u' ');
        index += count;
    }
    return arguments;
}

class MacProcesses : public Processes
{
public:
    explicit MacProcesses(Programs programs) : m_programs(std::move(programs)) {}

    std::optional<QList<ProcessRecord>> processTable() override
    {
        return unlessEmpty(withExecutables(parseTable(everyProcess(tableColumns))));
    }

    std::optional<QList<ProcessIdentity>> processIdentities() override
    {
        const auto usage = this->usage();
        if (!usage)
            return std::nullopt;
        QList<ProcessIdentity> identities;
        identities.reserve(usage->size());
        for (const auto &[pid, process] : usage->asKeyValueRange())
            identities.append({pid, process.startTime, process.startStamp});
        return identities;
    }

    std::optional<ProcessRecord> inspect(int pid) override
    {
        const QList<ProcessRecord> records = withExecutables(parseTable(oneProcess(pid, tableColumns)));
        const ProcessRecord *const record = findBy(records, &ProcessRecord::pid, pid);
        return record ? std::optional(*record) : std::nullopt;
    }

    bool processIsMissing(int pid) override
    {
        if (isPIDFree(pid))
            return true;
        const auto start = startOf(pid);
        return start ? start->hasEnded : isPIDFree(pid);
    }

    std::optional<QHash<int, ProcessUsage>> usage() override
    {
        return unlessEmpty(parseProcessUsage(everyProcess(u"pid=,uid=,lstart=,state=,pcpu=,rss=,nice=")));
    }

    MachineSample sample() override
    {
        return {usage(), unlessEmpty(parseProcessLoad(everyProcess(u"pid=,ppid=,pcpu=,rss=,comm=")))};
    }

    std::optional<QList<ListeningPort>> listeningPorts() override
    {
        const QStringList arguments{u"-nP"_s,   u"-w"_s,           u"-a"_s,  u"-u"_s, QString::number(::getuid()),
                                    u"-iTCP"_s, u"-sTCP:LISTEN"_s, u"-Fpn"_s};
        const ShellOutcome outcome = m_programs.run(Tool::lsof, arguments, inspectionTimeout);
        // lsof exits with 1 both when it finds nothing and when it fails. Only a failure comes with words.
        if (!outcome || outcome->exitCode > 1 || (outcome->exitCode == 1 && !outcome->standardError.isEmpty()))
            return std::nullopt;
        return parseListeningPorts(outcome->standardOutput);
    }

    QHash<int, QString> workingDirectories(const QList<int> &pids) override { return openPaths(pids, u"cwd"_s); }

    QHash<int, QStringList> processArguments(const QList<int> &pids) override
    {
        if (pids.isEmpty())
            return {};
        const auto output = runPs(m_programs, {u"-ww"_s, u"-o"_s, u"pid=,args="_s, u"-p"_s, commaSeparated(pids)});
        const QHash<int, QString> texts = parseProcessArguments(output.value_or(QByteArray()));
        QHash<int, QStringList> arguments;
        for (const auto &[pid, text] : texts.asKeyValueRange())
            arguments.insert(pid, splitArguments(text));
        return arguments;
    }

    QHash<int, HeldFiles> heldFiles(const QList<int> &pids) override
    {
        const QList<int> real = filtered(pids, [](int pid) { return pid > 0; });
        if (real.isEmpty())
            return {};
        const ShellOutcome outcome =
            m_programs.run(Tool::lsof, {u"-p"_s, commaSeparated(real), u"-Fpftn"_s}, inspectionTimeout);
        return outcome && outcome->exitCode <= 1 ? parseHeldFiles(outcome->standardOutput) : QHash<int, HeldFiles>();
    }

    /// Only the names are known here.
    ProcessView viewOf(int) override { return {}; }

    QHash<int, WorkingFolder> workingFolders(const QList<int> &pids) override
    {
        QHash<int, WorkingFolder> folders;
        for (const auto &[pid, path] : workingDirectories(pids).asKeyValueRange())
            folders.insert(pid, {path, viewOf(pid)});
        return folders;
    }

    /// Every process sees the same mounts, and none shows a folder at a second place.
    std::optional<QList<Mount>> mountsOf(int) override { return QList<Mount>(); }

    QString owningApp(const ProcessRecord &process) override { return process.application; }

    SignalOutcome signal(const ProcessIdentity &process, Signal signal) override
    {
        return signalIfSame(*this, process, signal, [&]() -> std::optional<ProcessIdentity> {
            const auto start = startOf(process.pid);
            if (!start || start->hasEnded)
                return std::nullopt;
            return ProcessIdentity{process.pid, start->startTime};
        });
    }

private:
    QByteArray everyProcess(QStringView columns) const
    {
        return runPs(m_programs, {u"-axo"_s, columns.toString()}).value_or(QByteArray());
    }

    QByteArray oneProcess(int pid, QStringView columns) const
    {
        if (pid < 1)
            return {};
        return runPs(m_programs, {u"-p"_s, QString::number(pid), u"-o"_s, columns.toString()}, inspectionTimeout)
            .value_or(QByteArray());
    }

    std::optional<ProcessStart> startOf(int pid) const
    {
        return parseProcessStart(oneProcess(pid, u"uid=,lstart=,state="));
    }

    QHash<int, QString> openPaths(const QList<int> &pids, const QString &descriptor) const
    {
        const QList<int> real = filtered(pids, [](int pid) { return pid > 0; });
        if (real.isEmpty())
            return {};
        const ShellOutcome outcome = m_programs.run(
            Tool::lsof, {u"-a"_s, u"-p"_s, commaSeparated(real), u"-d"_s, descriptor, u"-Fpcn"_s}, inspectionTimeout);
        // It exits with 1 when any one of the processes has ended, and still tells of the others.
        return outcome && outcome->exitCode <= 1 ? parseFirstPaths(outcome->standardOutput) : QHash<int, QString>();
    }

    /// ps names a program as it was called, which for one found in PATH says nothing of where it lies.
    QList<ProcessRecord> withExecutables(QList<ProcessRecord> records) const
    {
        const auto isUnplaced = [](const ProcessRecord &record) {
            return record.userID == int(::getuid()) && !record.executablePath.startsWith(u'/');
        };
        const auto paths = openPaths(mapped(filtered(records, isUnplaced), &ProcessRecord::pid), u"txt"_s);
        for (ProcessRecord &record : records) {
            record.executablePath = paths.value(record.pid, record.executablePath);
            record.application = applicationBundleName(record.executablePath).value_or(QString());
        }
        return records;
    }

    Programs m_programs;
};

} // namespace

std::shared_ptr<Processes> macProcesses(const Programs &programs)
{
    return std::make_shared<MacProcesses>(programs);
}

std::optional<QByteArray> runPs(const Programs &programs, const QStringList &arguments, std::chrono::seconds timeout)
{
    const ShellOptions options{.environment = {{u"LC_ALL"_s, std::nullopt},
                                               {u"LC_CTYPE"_s, u"UTF-8"_s},
                                               {u"LC_NUMERIC"_s, u"C"_s},
                                               {u"LC_TIME"_s, u"C"_s}}};
    return Shell::outputOf(programs.run(Tool::ps, arguments, timeout, options));
}
