#include "runtime/Orphans.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "runtime/StartTimes.h"
#include "scan/AgentNames.h"

#include <QRegularExpression>

#include <unistd.h>

namespace LeftoverScanner {
namespace {

constexpr std::chrono::seconds youngestOrphan = 15min;
constexpr qsizetype longestCommandLine = 400;
constexpr qsizetype mostSummaryWords = 6;

// clang-format off
constexpr QStringView runtimeNames[] = {
    u"node", u"bun", u"deno", u"ruby", u"php", u"java", u"ffmpeg", u"esbuild", u"vite", u"tsx", u"uv", u"uvicorn",
    u"gunicorn", u"npm", u"npx", u"pnpm", u"yarn", u"go", u"cargo", u"chrome-headless-shell", u"Chromium",
    u"Google Chrome for Testing", u"watchexec", u"air", u"nodemon", u"turbo", u"wrangler", u"workerd",
};
// clang-format on

/// A versioned file such as ruby3.1 is known by the name under which it was started.
bool isDevelopmentRuntime(const ProcessRow &row)
{
    const QString path = row.path();
    const QString name = lastPathComponent(path);
    return (isRuntime(name) || isRuntime(row.command)) && !isAgentCLI(name, path) && !isAgentCLI(row.command, path);
}

bool isOldEnough(const ProcessRow &row, const QDateTime &now)
{
    const auto startedAt = startDate(row.startTime, Qt::LocalTime);
    return startedAt && startedAt->secsTo(now) >= youngestOrphan.count();
}

bool isScript(const QString &word)
{
    static constexpr QStringView suffixes[] = {u".js", u".mjs", u".ts", u".py"};
    return word.startsWith(u'/') || std::ranges::any_of(suffixes, [&](QStringView end) { return word.endsWith(end); });
}

/// The package of a script in node_modules, else the script's own name.
QString scriptName(const QString &path)
{
    constexpr QStringView modules = u"node_modules/";
    const qsizetype start = path.indexOf(modules);
    if (start < 0)
        return lastPathComponent(path);
    const QStringList inside = path.mid(start + modules.size()).split(u'/', Qt::SkipEmptyParts);
    if (inside.isEmpty())
        return path;
    return inside.mid(0, inside.first().startsWith(u'@') ? 2 : 1).join(u'/');
}

} // namespace

QList<OrphanProcess> orphans(const Host &host, const ProcessForest &processes, const QDateTime &now)
{
    const auto rows = host.supervision->unmanaged(filtered(processes.rows(), [&](const ProcessRow &row) {
        return row.uid == int(getuid()) && row.pid != getpid() && isDevelopmentRuntime(row) && isOldEnough(row, now)
            && host.supervision->adoptsOrphans(row.ppid);
    }));
    if (rows.isEmpty())
        return {};

    const QList<int> pids = mapped(rows, &ProcessRow::pid);
    const auto folders = host.processes->workingDirectories(pids);
    const auto footprints = host.supervision->footprints(pids);
    auto found = mapped(rows, [&](const ProcessRow &row) {
        return OrphanProcess{
            .pid = row.pid,
            .name = lastPathComponent(row.path()),
            .summary = summarize(row.commandLine),
            .commandLine = firstCharacters(row.commandLine, longestCommandLine),
            .workingDirectory = folders.value(row.pid),
            .startTime = row.startTime,
            .startStamp = row.startStamp,
            .startedAt = startDate(row.startTime, Qt::LocalTime),
            .memoryBytes = footprints.value(row.pid),
            .cpuPercent = row.cpuPercent,
            .whyAlone = host.supervision->orphanReason(),
        };
    });
    std::ranges::stable_sort(found, std::greater(), &OrphanProcess::memoryBytes);
    return found;
}

bool isRuntime(const QString &name)
{
    static const QRegularExpression python(QRegularExpression::anchoredPattern(u"[Pp]ython[0-9.]*"));
    return std::ranges::count(runtimeNames, QStringView(name)) > 0 || python.match(name).hasMatch();
}

QString summarize(const QString &commandLine)
{
    QStringList words = commandLine.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return commandLine;
    if (words.size() > 1 && isScript(words[1])) {
        words.removeFirst();
        words.first() = scriptName(words.first());
    } else {
        words.first() = lastPathComponent(words.first());
    }
    const auto shortened = [](const QString &word) { return word.startsWith(u'/') ? lastPathComponent(word) : word; };
    return mapped(words.mid(0, mostSummaryWords), shortened).join(u' ');
}

} // namespace LeftoverScanner
