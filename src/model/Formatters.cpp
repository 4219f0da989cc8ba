#include "model/Formatters.h"

#include "base/Literals.h"
#include "base/Paths.h"
#include "base/Text.h"
#include "model/ProjectSnapshot.h"

#include <QDir>

#include <cmath>
#include <limits>

QString formattedMemory(quint64 bytes)
{
    const double megabytes = double(bytes) / (1 << 20);
    if (megabytes >= 1024)
        return withDecimals(megabytes / 1024, 1) + u" GB"_s;
    return QString::number(std::llround(megabytes)) + u" MB"_s;
}

QString formattedFileSize(quint64 bytes)
{
    if (bytes < 1000)
        return counted(qint64(bytes), u"byte"_s);
    constexpr std::pair<QStringView, double> unitsAndSteps[] = {{u" KB", 1},   {u" MB", 10},  {u" GB", 100},
                                                                {u" TB", 100}, {u" PB", 100}, {u" EB", 100}};
    double size = double(std::min<quint64>(bytes, std::numeric_limits<qint64>::max()));
    for (const auto &[unit, steps] : unitsAndSteps) {
        size /= 1000;
        if (const double rounded = std::round(size * steps) / steps; rounded < 1000)
            return QString::number(rounded).append(unit);
    }
    Q_UNREACHABLE();
}

QString formattedCPU(double percent)
{
    return withDecimals(percent, percent >= 10 ? 0 : 1) + u'%';
}

QString formattedInterval(qint64 minutes)
{
    if (minutes < 1)
        return u"now"_s;
    if (minutes < 60)
        return QString::number(minutes) + u'm';
    if (minutes < 1440)
        return QString::number(std::llround(double(minutes) / 60)) + u'h';
    return QString::number(std::llround(double(minutes) / 1440)) + u'd';
}

QString formattedAgo(qint64 minutes)
{
    return minutes < 1 ? u"now"_s : formattedInterval(minutes) + u" ago"_s;
}

QString coarseAgo(const QDateTime &date, const QDateTime &now)
{
    const std::chrono::milliseconds age(date.msecsTo(now));
    if (age < 1min)
        return u"just now"_s;
    if (age < 5min)
        return u"under 5 min ago"_s;
    if (age < 1h)
        return QString::number(age / 1min) + u" min ago"_s;
    if (age < 24h)
        return QString::number(age / 1h) + u" h ago"_s;
    return QString::number(age / 24h) + u" d ago"_s;
}

QString projectDisplayName(const ProjectSnapshot &project)
{
    if (isHexadecimal(project.name, 32) && project.rootPath.contains(u"/.wp-env/"))
        return u"wp-env · "_s + project.name.left(7) + u'…';
    return project.name;
}

QString abbreviatedPath(const QString &path)
{
    const QString home = QDir::homePath();
    return home != u"/" && isAtOrUnder(path, home) ? u'~' + path.mid(home.size()) : path;
}

QList<int> publishedPorts(const QString &portsText)
{
    QList<int> ports;
    for (const QString &entry : portsText.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype arrow = entry.indexOf(u"->");
        if (arrow < 0)
            continue;
        bool isNumber = false;
        const int port = entry.left(arrow).section(u':', -1, -1, QString::SectionSkipEmpty).toInt(&isNumber);
        if (isNumber)
            ports << port;
    }
    return ports;
}
