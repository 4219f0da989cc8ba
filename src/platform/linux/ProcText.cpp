#include "platform/linux/ProcText.h"

#include <array>
#include <charconv>
#include <string_view>

namespace {

template<typename Number>
bool read(std::string_view word, Number &number, int base = 10)
{
    const char *const end = word.data() + word.size();
    const auto result = std::from_chars(word.data(), end, number, base);
    return result.ec == std::errc() && result.ptr == end;
}

/// The first words of a line, without copying: this runs for every process, every few seconds.
template<size_t count>
std::array<std::string_view, count> firstWords(std::string_view line)
{
    std::array<std::string_view, count> words;
    for (std::string_view &word : words) {
        line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
        word = line.substr(0, line.find(' '));
        line.remove_prefix(word.size());
    }
    return words;
}

std::string_view viewOf(QByteArrayView bytes)
{
    return {bytes.data(), size_t(bytes.size())};
}

} // namespace

std::optional<ProcStat> parseProcStat(QByteArrayView text)
{
    // The name may hold blanks and brackets, so it ends at the last bracket.
    const std::string_view line = viewOf(text);
    const size_t open = line.find(" (");
    const size_t close = line.rfind(')');
    if (open == line.npos || close == line.npos || close < open)
        return std::nullopt;

    constexpr size_t firstField = 3;
    const auto words = firstWords<22>(line.substr(close + 1));
    // Numbered as in proc(5).
    const auto field = [&](size_t number) { return words[number - firstField]; };

    ProcStat stat;
    quint64 systemTicks = 0;
    if (field(3).size() != 1 || !read(line.substr(0, open), stat.pid) || !read(field(4), stat.parentPID)
        || !read(field(6), stat.sessionID) || !read(field(7), stat.terminal) || !read(field(9), stat.flags)
        || !read(field(14), stat.cpuTicks) || !read(field(15), systemTicks) || !read(field(19), stat.nice)
        || !read(field(20), stat.threadCount) || !read(field(22), stat.startTicks)
        || !read(field(24), stat.residentPages))
        return std::nullopt;
    stat.name = text.first(qsizetype(close)).sliced(qsizetype(open) + 2).toByteArray();
    stat.state = field(3).front();
    stat.cpuTicks += systemTicks;
    return stat;
}

bool ProcStat::isKernelThread() const
{
    // PF_KTHREAD, which kthreadd and each of its children carry.
    constexpr quint32 kernelThreadFlag = 0x00200000;
    return (flags & kernelThreadFlag) != 0;
}

std::optional<QHash<quint64, int>> parseListeningSockets(const QByteArray &text)
{
    constexpr std::string_view listening = "0A";
    const QByteArrayList lines = text.split('\n');
    if (!lines.first().contains("local_address"))
        return std::nullopt;

    QHash<quint64, int> ports;
    for (const QByteArray &line : lines.sliced(1)) {
        if (line.isEmpty())
            continue;
        const auto words = firstWords<10>(viewOf(line));
        const std::string_view address = words[1];
        quint16 port = 0;
        quint64 inode = 0;
        if (!read(address.substr(address.rfind(':') + 1), port, 16) || !read(words[9], inode))
            return std::nullopt;
        if (words[3] == listening && port > 0)
            ports.insert(inode, port);
    }
    return ports;
}

QStringList parseCommandLine(const QByteArray &text)
{
    QStringList arguments = QString::fromUtf8(text.constData(), text.size()).split(QChar::Null);
    // A process that gave itself a title pads the rest with zeros.
    while (!arguments.isEmpty() && arguments.last().isEmpty())
        arguments.removeLast();
    return arguments;
}

QString parseControlGroup(const QByteArray &text)
{
    for (const QString &line : QString::fromUtf8(text).split(u'\n')) {
        if (line.startsWith(u"0::") || line.section(u':', 1, 1) == u"name=systemd")
            return line.section(u':', 2);
    }
    return {};
}
