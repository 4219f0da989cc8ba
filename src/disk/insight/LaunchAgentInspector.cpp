#include "disk/insight/LaunchAgentInspector.h"

#include "base/Files.h"
#include "base/Literals.h"
#include "base/Parallel.h"
#include "disk/insight/LaunchAgentJob.h"
#include "disk/insight/RepeatedLine.h"

#include <QDir>

#include <unistd.h>

namespace {

constexpr int parallelChecks = 4;
constexpr qint64 fewestRunsOfARestartLoop = 20;
constexpr auto launchdTimeout = 5s;
constexpr auto signatureTimeout = 30s;

/// The job's own facts are the lines under exactly one tab: "\truns = 42".
void addLaunchdFacts(LaunchAgentProblem &problem, const Programs &programs)
{
    const QString target = u"gui/"_s + QString::number(::getuid()) + u'/' + problem.label;
    const auto printed = Shell::outputOf(programs.run(Tool::launchctl, {u"print"_s, target}, launchdTimeout));
    for (const QString &line : QString::fromUtf8(printed.value_or("")).split(u'\n')) {
        const QString key = line.section(u'=', 0, 0).trimmed();
        const QString value = line.section(u'=', 1).trimmed();
        if (!line.startsWith(u'\t') || line.startsWith(u"\t\t") || value.isEmpty())
            continue;
        if (key == u"state" && !problem.state) {
            problem.state = value;
        } else if (key == u"runs") {
            bool isNumber = false;
            const qint64 runs = value.toLongLong(&isNumber);
            problem.runs = isNumber ? std::optional(runs) : std::nullopt;
        } else if (key == u"last exit code") {
            problem.lastExitCode = value == u"(never exited)" ? std::nullopt : std::optional(value);
        }
    }
}

std::optional<QString> signatureProblem(const Programs &programs, const QString &appPath)
{
    if (!appPath.startsWith(u'/') || !entryExists(appPath))
        return std::nullopt;
    const auto verified =
        programs.run(Tool::codesign, {u"--verify"_s, u"--deep"_s, u"--strict"_s, appPath}, signatureTimeout);
    if (!verified || verified->exitCode == 0)
        return std::nullopt;
    return verified->complaint().remove(appPath + u": "_s);
}

std::optional<LaunchAgentProblem> inspect(const Host &host, const QString &plistPath)
{
    const auto job = LaunchAgentJob::read(plistPath, host.places.home);
    if (!job)
        return std::nullopt;

    LaunchAgentProblem problem{.label = job->label, .plistPath = job->plistPath, .program = job->program};
    addLaunchdFacts(problem, host.programs);
    problem.restartsRepeatedly = !job->isPeriodic && problem.runs >= fewestRunsOfARestartLoop;
    for (const QString &logPath : job->logPaths) {
        if (!problem.repeatedLine)
            problem.repeatedLine = repeatedLineInLog(logPath);
    }
    if (!problem.restartsRepeatedly && !problem.repeatedLine)
        return std::nullopt;

    if (const qsizetype extension = job->program.indexOf(u".app/"); extension >= 0) {
        problem.appPath = job->program.left(extension) + u".app"_s;
        problem.signatureProblem = signatureProblem(host.programs, *problem.appPath);
    }
    return problem;
}

} // namespace

QList<LaunchAgentProblem> LaunchAgentInspector::problems(const Host &host)
{
    if (host.places.launchAgents.isEmpty())
        return {};
    const QDir folder(host.places.launchAgents, u"*.plist"_s, QDir::Name,
                      QDir::Files | QDir::Hidden | QDir::CaseSensitive);
    const auto findings = Parallel::map(folder.entryList(), parallelChecks,
                                        [&](const QString &name) { return inspect(host, folder.filePath(name)); });
    QList<LaunchAgentProblem> problems;
    for (const auto &finding : findings) {
        if (finding)
            problems << *finding;
    }
    std::ranges::stable_sort(problems, std::greater(),
                             [](const LaunchAgentProblem &problem) { return problem.runs.value_or(0); });
    return problems;
}
