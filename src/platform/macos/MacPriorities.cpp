#include "platform/macos/MacPriorities.h"

#include "base/Literals.h"
#include "base/Paths.h"

#include <QRegularExpression>

#include <cerrno>

#include <sys/resource.h>

namespace {

constexpr auto userCancelledError = "-128";

bool liesInApplication(const ProcessRecord &process)
{
    return applicationBundleName(process.executablePath).has_value();
}

} // namespace

int MacPriorities::setNice(int pid, int nice)
{
    // To the system, pid 0 means ourselves.
    if (pid < 1)
        return EINVAL;
    return setpriority(PRIO_PROCESS, id_t(pid), nice) == 0 ? 0 : errno;
}

RestoreResult MacPriorities::restoreAsAdministrator(const QList<ProcessIdentity> &processes)
{
    const auto script = restoreScript(processes);
    if (!script)
        return RestoreResult::nothingVerified();

    const QString prompt = u"Velk Zeduv needs an administrator to set these processes back to normal priority."_s;
    const QString command = uR"(do shell script "%1" with prompt "%2" with administrator privileges)"_s;
    const auto run = m_programs.run(Tool::osascript, {u"-e"_s, command.arg(*script, prompt)}, passwordPromptLimit);
    if (!run)
        return RestoreResult::promptUnfinished();
    if (run->exitCode == 0)
        return RestoreResult::restored();
    if (run->standardError.contains(userCancelledError))
        return RestoreResult::cancelled();
    return RestoreResult::failedIn(u"osascript"_s, *run);
}

bool MacPriorities::standsAboveJob(const ProcessRecord &parent, const ProcessRecord &, const ProcessesByPID &table)
{
    if (!liesInApplication(parent))
        return false;
    // An application that a job started belongs to the job. One that the system launched does not.
    auto ancestor = table.find(parent.parentPID);
    const auto isOrdinary = [&] { return ancestor != table.end() && ancestor->pid >= 2; };
    for (int passed = 0; passed < mostAncestors && isOrdinary() && liesInApplication(*ancestor); ++passed)
        ancestor = table.find(ancestor->parentPID);
    return !isOrdinary();
}

std::optional<QString> restoreScript(const QList<ProcessIdentity> &processes)
{
    static const QRegularExpression harmless(QRegularExpression::anchoredPattern(u"[A-Za-z0-9: ]+"));
    const QString line = u"case $(/bin/ps -o lstart= -p %1 | /usr/bin/tr -s ' ') in *'%2'*) "
                         u"/usr/bin/renice 0 -p %1 >/dev/null;; esac"_s;
    QStringList lines;
    for (const ProcessIdentity &process : processes) {
        if (process.pid > 1 && harmless.match(process.startTime).hasMatch())
            lines << line.arg(QString::number(process.pid), process.startTime);
    }
    return lines.isEmpty() ? std::nullopt : std::optional(lines.join(u"; "));
}
