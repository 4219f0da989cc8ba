#include "platform/linux/ProcessNames.h"

#include "base/Paths.h"
#include "platform/AgentTools.h"
#include "platform/linux/Proc.h"

namespace {

constexpr qsizetype kernelNameLimit = 15;

/// The whole of a name that the kernel cut: that of the executable, of a link to it, of a script, or a title.
QString uncut(const QByteArray &name, const QStringList &candidates)
{
    for (const QString &candidate : candidates) {
        for (const QString &whole : {lastPathComponent(candidate), candidate}) {
            if (whole.toUtf8().startsWith(name))
                return whole;
        }
    }
    return QString::fromUtf8(name);
}

} // namespace

QString commandName(const ProcStat &process, const QString &executablePath)
{
    const QString executable = lastPathComponent(executablePath);
    const bool runsScript = isInterpreter(executable);
    if (!runsScript && process.name.size() < kernelNameLimit)
        return QString::fromUtf8(process.name);

    const QStringList arguments = Proc::arguments(process.pid).value_or(QStringList());
    if (const auto agent = runsScript ? agentRunAsScript(arguments) : std::nullopt)
        return *agent;
    // Node names its first thread, and the kernel takes that for the name of the process.
    if (runsScript && process.name.endsWith("MainThread"))
        return executable;
    if (process.name.size() < kernelNameLimit)
        return QString::fromUtf8(process.name);
    return uncut(process.name, QStringList{executablePath} + arguments.mid(0, 2));
}

std::optional<QString> serviceName(const QString &controlGroup)
{
    constexpr QStringView suffix = u".service";
    const QString unit = lastPathComponent(controlGroup);
    if (!unit.endsWith(suffix) || (unit.startsWith(u"app-") && !unit.contains(u"@autostart")))
        return std::nullopt;
    return unit.chopped(suffix.size()).section(u'@', 0, 0).replace(QLatin1String("\\x2d"), QLatin1String("-"));
}
