#include "platform/macos/ProcessText.h"

#include "base/Lists.h"
#include "base/Literals.h"
#include "base/Paths.h"

#include <QFile>

#include <cmath>
#include <limits>

namespace {

/// Takes the columns off one line of ps, and remembers whether any was missing or no number.
class Columns
{
public:
    explicit Columns(QStringView line) : m_rest(line.trimmed()) {}

    bool isValid() const { return m_isValid; }

    QString word()
    {
        const qsizetype size =
            std::ranges::find_if(m_rest, [](QChar letter) { return letter.isSpace(); }) - m_rest.begin();
        const QStringView word = m_rest.first(size);
        m_rest = m_rest.sliced(size).trimmed();
        m_isValid &= !word.isEmpty();
        return word.toString();
    }

    int integer()
    {
        // The user "nobody" is printed as -2 or as 4294967294.
        bool isNumber = false;
        const qint64 value = word().toLongLong(&isNumber);
        m_isValid &= isNumber && value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<uint>::max();
        return int(value);
    }

    double percent()
    {
        bool isNumber = false;
        const double value = word().toDouble(&isNumber);
        m_isValid &= isNumber && std::isfinite(value) && value >= 0;
        return value;
    }

    quint64 kibibytes()
    {
        bool isNumber = false;
        const quint64 value = word().toUInt(&isNumber);
        m_isValid &= isNumber;
        return value * 1024;
    }

    QString startTime() { return QStringList{word(), word(), word(), word(), word()}.join(u' '); }

    QString rest()
    {
        m_isValid &= !m_rest.isEmpty();
        return m_rest.toString();
    }

private:
    QStringView m_rest;
    bool m_isValid = true;
};

QStringList linesOf(const QByteArray &output)
{
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

bool isZombie(const QString &state)
{
    return state.startsWith(u'Z');
}

/// lsof prints what it takes for unprintable as "\n" or "\xc3".
QByteArray unescaped(const QByteArray &text)
{
    constexpr QByteArrayView letters = "bfnrt\\";
    constexpr QByteArrayView meanings = "\b\f\n\r\t\\";
    QByteArray bytes;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QByteArray escape = text[index] == '\\' ? text.mid(index + 1, 3) : QByteArray();
        bool isByte = false;
        const uint byte = escape.size() == 3 && escape[0] == 'x' ? escape.sliced(1).toUInt(&isByte, 16) : 0;
        const qsizetype letter = escape.isEmpty() ? -1 : letters.indexOf(escape[0]);
        if (isByte) {
            bytes += char(byte);
            index += 3;
        } else if (letter >= 0) {
            bytes += meanings[letter];
            ++index;
        } else {
            bytes += text[index];
        }
    }
    return bytes;
}

} // namespace

QList<ProcessRecord> parseTable(const QByteArray &output)
{
    static const QStringList noTerminal{u"??"_s, u"?"_s, u"-"_s};
    QList<ProcessRecord> table;
    for (const QString &line : linesOf(output)) {
        Columns columns(line);
        ProcessRecord process{.pid = columns.integer(),
                              .parentPID = columns.integer(),
                              .userID = columns.integer(),
                              .nice = columns.integer(),
                              .state = columns.word()};
        process.leadsTerminalSession = !noTerminal.contains(columns.word()) && process.state.contains(u's');
        process.startTime = columns.startTime();
        process.executablePath = columns.rest();
        process.command = lastPathComponent(process.executablePath);
        if (columns.isValid() && !isZombie(process.state))
            table << process;
    }
    return table;
}

QHash<int, ProcessUsage> parseProcessUsage(const QByteArray &output)
{
    QHash<int, ProcessUsage> table;
    for (const QString &line : linesOf(output)) {
        Columns columns(line);
        const int pid = columns.integer();
        ProcessUsage usage{.userID = columns.integer()};
        usage.startTime = columns.startTime();
        usage.state = columns.word();
        usage.cpuPercent = columns.percent();
        usage.residentMemoryBytes = columns.kibibytes();
        usage.nice = columns.integer();
        if (columns.isValid() && !isZombie(usage.state))
            table.insert(pid, usage);
    }
    return table;
}

QList<ProcessLoad> parseProcessLoad(const QByteArray &output)
{
    QList<ProcessLoad> table;
    for (const QString &line : linesOf(output)) {
        Columns columns(line);
        ProcessLoad process{.pid = columns.integer(),
                            .parentPID = columns.integer(),
                            .cpuPercent = columns.percent(),
                            .residentMemoryBytes = columns.kibibytes(),
                            .executablePath = columns.rest()};
        process.command = lastPathComponent(process.executablePath);
        process.application = applicationBundleName(process.executablePath).value_or(QString());
        if (columns.isValid())
            table << process;
    }
    return table;
}

QHash<int, QString> parseProcessArguments(const QByteArray &output)
{
    QHash<int, QString> table;
    for (const QString &line : linesOf(output)) {
        Columns columns(line);
        const int pid = columns.integer();
        const QString arguments = columns.rest();
        if (columns.isValid())
            table.insert(pid, arguments);
    }
    return table;
}

std::optional<ProcessStart> parseProcessStart(const QByteArray &output)
{
    const QString line = QString::fromUtf8(output);
    Columns columns(line);
    columns.integer();
    const ProcessStart start{.startTime = columns.startTime(), .hasEnded = isZombie(columns.word())};
    return columns.isValid() ? std::optional(start) : std::nullopt;
}

QHash<int, QStringList> parseOpenPaths(const QByteArray &output)
{
    QHash<int, QStringList> paths;
    int pid = 0;
    for (const QByteArray &line : output.split('\n')) {
        if (line.startsWith('p'))
            pid = line.sliced(1).toInt();
        else if (line.startsWith("n/") && pid > 0)
            paths[pid] << QFile::decodeName(unescaped(line.sliced(1)));
    }
    return paths;
}

QHash<int, HeldFiles> parseHeldFiles(const QByteArray &output)
{
    QHash<int, HeldFiles> held;
    int pid = 0;
    QByteArray descriptor;
    QByteArray type;
    for (const QByteArray &line : output.split('\n')) {
        const QByteArray value = line.sliced(std::min<qsizetype>(1, line.size()));
        if (line.startsWith('p')) {
            pid = value.toInt();
            held[pid];
        } else if (line.startsWith('f')) {
            descriptor = value;
            type.clear();
        } else if (line.startsWith('t')) {
            type = value;
        } else if (line.startsWith("n/") && pid > 0 && descriptor != "cwd" && descriptor != "rtd") {
            // Libraries are the program's text; a socket's name may carry its type, as "/run/app.sock type=STREAM".
            const bool isSocket = type == "unix";
            const Hold hold = isSocket                       ? Hold::socket
                : descriptor == "txt" || descriptor == "mem" ? Hold::mapped
                                                             : Hold::open;
            const qsizetype typed = isSocket ? value.indexOf(" type=") : -1;
            const QByteArray name = typed < 0 ? value : value.first(typed);
            held[pid].files.append({QFile::decodeName(unescaped(name)), hold});
        }
    }
    return held;
}

QHash<int, QString> parseFirstPaths(const QByteArray &output)
{
    QHash<int, QString> first;
    const QHash<int, QStringList> all = parseOpenPaths(output);
    for (const auto &[pid, paths] : all.asKeyValueRange())
        first.insert(pid, paths.first());
    return first;
}

std::optional<QList<ListeningPort>> parseListeningPorts(const QByteArray &output)
{
    QList<ListeningPort> ports;
    int pid = 0;
    for (const QString &line : linesOf(output)) {
        if (line.startsWith(u'p'))
            pid = line.sliced(1).toInt();
        else if (line.startsWith(u'n'))
            ports.append({pid, line.section(u':', -1).toUShort()});
        else if (!line.startsWith(u'f'))
            return std::nullopt;
        if (pid <= 0 || (!ports.isEmpty() && ports.last().port == 0))
            return std::nullopt;
    }
    return sortedUnique(ports);
}
