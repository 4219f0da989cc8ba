#include "runtime/ProcessPriority.h"

#include "base/Files.h"
#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Text.h"
#include "model/RuntimeScopeSnapshot.h"
#include "platform/Words.h"
#include "runtime/JobTrees.h"

#include <cerrno>

#include <unistd.h>

namespace ProcessPriority {
namespace {

struct Verification {
    QList<int> pids;
    /// Which targets were left alone, and why.
    QString note;
};

struct Jobs {
    QList<ProcessRecord> members;
    QString note;
};

QString sentences(const QStringList &parts)
{
    return joinedNonEmpty(parts, u" ");
}

QString processCount(qsizetype count)
{
    return counted(count, u"process"_s, u"processes"_s);
}

QString leftAlone(int count, const QString &subject)
{
    if (count == 0)
        return {};
    return subject + (count == 1 ? u" and was left alone."_s : u" and were left alone."_s);
}

ActionMessage unchanged(const QString &detail, ActionMessage::Kind kind = ActionMessage::Kind::failure)
{
    return {u"Priority unchanged"_s, detail, kind};
}

ActionMessage unreadableTable()
{
    return unchanged(u"Velk Zeduv could not read the process list. Nothing was changed."_s);
}

std::optional<ProcessesByPID> liveTable(const Host &host)
{
    const auto records = host.processes->processTable();
    if (!records)
        return std::nullopt;
    ProcessesByPID table;
    for (const ProcessRecord &record : *records)
        table.insert(record.pid, record);
    return table;
}

Verification verify(const QList<Target> &targets, const ProcessesByPID &table)
{
    QList<int> pids;
    int changed = 0;
    int foreign = 0;
    for (const Target &target : withoutRepeats(targets)) {
        const ProcessRecord process = table.value(target.identity.pid);
        if (!process.is(target.identity) || process.userID != target.userID)
            ++changed;
        else if (process.userID != int(getuid()))
            ++foreign;
        else
            pids << process.pid;
    }
    return {pids,
            sentences({leftAlone(changed, processCount(changed) + u" changed or exited since the last scan"_s),
                       leftAlone(foreign, counted(foreign, u"belongs"_s, u"belong"_s) + u" to another user"_s)})};
}

std::optional<Jobs> jobsAround(const Host &host, const QList<Target> &targets)
{
    const auto table = liveTable(host);
    if (!table)
        return std::nullopt;
    const Verification verified = verify(targets, *table);
    return Jobs{jobTrees(verified.pids, *table, *host.priorities), verified.note};
}

ActionMessage confirmRestored(const Host &host, const QList<ProcessIdentity> &raised, const QString &note)
{
    const auto table = liveTable(host);
    if (!table) {
        return ActionMessage::failure(
            u"Priority not confirmed"_s,
            sentences(
                {u"Velk Zeduv could not read the process list again, so normal priority could not be confirmed."_s,
                 note}));
    }
    const auto stayedLow = std::ranges::count_if(raised, [&](const ProcessIdentity &identity) {
        const ProcessRecord process = table->value(identity.pid);
        return process.is(identity) && process.nice > 0;
    });
    const QString done = u"Set "_s + processCount(raised.size() - stayedLow) + u" back to normal priority."_s;
    if (stayedLow == 0)
        return ActionMessage::success(u"Normal priority"_s, sentences({done, note}));
    const QString rest = u"%1 stayed low; they may have restarted while the password prompt was open."_s.arg(stayedLow);
    return ActionMessage::failure(u"Priority partly restored"_s, sentences({done, rest, note}));
}

} // namespace

ActionMessage lower(const Host &host, const QList<Target> &targets)
{
    const auto jobs = jobsAround(host, targets);
    if (!jobs)
        return unreadableTable();
    if (jobs->members.isEmpty())
        return unchanged(jobs->note.isEmpty() ? u"Nothing here to lower."_s : jobs->note);

    int lowered = 0;
    QStringList problems;
    for (const ProcessRecord &process : jobs->members) {
        if (process.nice >= lowPriorityNice)
            continue;
        const int error = host.priorities->setNice(process.pid, lowPriorityNice);
        if (error == 0)
            ++lowered;
        else if (error != ESRCH)
            problems
                << platformWords(u"macOS refused PID %1 (%2)."_s).arg(QString::number(process.pid), errorText(error));
    }
    if (lowered == 0 && problems.isEmpty()) {
        return ActionMessage::info(u"Already low priority"_s,
                                   sentences({u"Everything here already runs at low priority."_s, jobs->note}));
    }

    const QString done = platformWords(u"Set %1 to nice %2, with the jobs that started them, so anything they start "
                                       u"later is low priority too. They yield while you work and run at full speed "
                                       u"when your Mac is idle."_s)
                             .arg(processCount(lowered), QString::number(lowPriorityNice));
    const QString detail = sentences(QStringList{done, jobs->note} + problems);
    return problems.isEmpty() ? ActionMessage::success(u"Lower priority"_s, detail)
                              : ActionMessage::failure(u"Priority partly lowered"_s, detail);
}

ActionMessage restore(const Host &host, const QList<Target> &targets)
{
    const auto jobs = jobsAround(host, targets);
    if (!jobs)
        return unreadableTable();
    const auto isLow = [](const ProcessRecord &process) { return process.nice > 0; };
    const auto raised = mapped(filtered(jobs->members, isLow), &ProcessRecord::identity);
    if (raised.isEmpty()) {
        return ActionMessage::info(u"Already normal priority"_s,
                                   sentences({u"Nothing here runs at low priority."_s, jobs->note}));
    }

    const RestoreResult result = host.priorities->restoreAsAdministrator(raised);
    if (result.state == RestoreResult::State::failed)
        return unchanged(u"Setting normal priority failed: "_s + result.reason);
    if (result.state == RestoreResult::State::cancelled) {
        return unchanged(
            platformWords(u"macOS needs an administrator password to raise priority back. Nothing was changed."_s),
            ActionMessage::Kind::info);
    }
    return confirmRestored(host, raised, jobs->note);
}

} // namespace ProcessPriority
