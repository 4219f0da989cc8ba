#include "disk/insight/RepeatedLine.h"

#include "base/Literals.h"
#include "base/Text.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

namespace {

constexpr qint64 smallestLogBytes = 1 << 20;
constexpr qint64 tailBytes = 128 << 10;
constexpr qsizetype sampledLines = 400;
constexpr qsizetype fewestRepeats = 50;
constexpr qsizetype smallestPercentage = 60;
constexpr qsizetype longestLine = 200;

QStringList lastLines(const QString &tail)
{
    // The tail begins in the middle of a line.
    QStringList lines = tail.split(u'\n', Qt::SkipEmptyParts).mid(1);
    lines.removeIf([](const QString &line) { return line.trimmed().isEmpty(); });
    return lines.last(std::min(lines.size(), sampledLines));
}

/// The largest group of lines that differ only in times, counters and identifiers.
QStringList dominantLines(const QStringList &lines)
{
    static const QRegularExpression number(u"(?<![[:xdigit:]])[a-fA-F]*+[0-9][[:xdigit:]]*"_s);
    QHash<QString, QStringList> groups;
    for (const QString &line : lines)
        groups[QString(line).replace(number, u"#"_s)] << line;
    return groups.isEmpty() ? QStringList() : std::ranges::max(groups.values(), {}, &QStringList::size);
}

} // namespace

std::optional<LaunchAgentProblem::RepeatedLine> repeatedLineInLog(const QString &logPath)
{
    const QFileInfo status(logPath);
    QFile log(logPath);
    if (!status.isFile() || status.size() < smallestLogBytes || !log.open(QIODevice::ReadOnly)
        || !log.seek(status.size() - tailBytes))
        return std::nullopt;

    const QStringList sample = lastLines(QString::fromUtf8(log.read(tailBytes)));
    const QStringList repeats = dominantLines(sample);
    if (repeats.size() < fewestRepeats || repeats.size() * 100 < sample.size() * smallestPercentage)
        return std::nullopt;
    return LaunchAgentProblem::RepeatedLine{
        .logPath = logPath,
        .logBytes = quint64(status.size()),
        .line = firstCharacters(repeats.last(), longestLine),
        .count = repeats.size(),
        .sampled = sample.size(),
    };
}
