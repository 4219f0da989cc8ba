#include "platform/linux/ProcText.h"

#include "base/Paths.h"

#include <QSet>

#include <array>
#include <charconv>
#include <string_view>

#include <sys/sysmacros.h>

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

/// A field of a mount table, in which the kernel writes a blank, a comma or a backslash of a name as "\040" and the
/// like.
QByteArray unescaped(QByteArrayView field)
{
    const auto isOctal = [&](qsizetype at) { return at < field.size() && field[at] >= '0' && field[at] <= '7'; };
    QByteArray bytes;
    bytes.reserve(field.size());
    for (qsizetype at = 0; at < field.size(); ++at) {
        if (field[at] == '\\' && isOctal(at + 1) && isOctal(at + 2) && isOctal(at + 3)) {
            bytes += char(((field[at + 1] - '0') << 6) | ((field[at + 2] - '0') << 3) | (field[at + 3] - '0'));
            at += 3;
        } else {
            bytes += field[at];
        }
    }
    return bytes;
}

/// The folders of "lowerdir=", parted by colons, two before the layers that hold only data. The kernel writes a colon
/// of a name as "\072"; older ones gave the text as its maker wrote it, with "\:", and its backslash as "\134".
QStringList lowerLayers(QByteArrayView value)
{
    constexpr QByteArrayView backslash = "\\134";
    QStringList layers;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= value.size(); ++at) {
        if (at < value.size() && (value[at] != ':' || value.first(at).endsWith(backslash)))
            continue;
        if (at > start)
            layers << decodedPath(unescaped(value.sliced(start, at - start)).replace("\\:", ":"));
        start = at + 1;
    }
    return layers;
}

/// An overlay's layers, the upper first, and its work folder, from the options of its file system.
void readOverlayOptions(QByteArrayView options, Mount &mount)
{
    QStringList upper;
    QStringList lower;
    for (const QByteArray &option : options.toByteArray().split(',')) {
        const qsizetype equals = option.indexOf('=');
        const QByteArray key = option.first(std::max<qsizetype>(equals, 0));
        const QByteArrayView value = QByteArrayView(option).sliced(equals + 1);
        if (key == "upperdir")
            upper << decodedPath(unescaped(value));
        else if (key == "lowerdir")
            lower << lowerLayers(value);
        else if (key == "workdir")
            mount.workFolder = decodedPath(unescaped(value));
    }
    mount.layers = upper + lower;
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

QByteArrayList parseMappedPaths(const QByteArray &text)
{
    QByteArrayList paths;
    QSet<QByteArray> seen;
    for (const QByteArray &line : text.split('\n')) {
        // Address, permissions, offset, device and inode come first; the rest, after blanks, is the path.
        std::string_view rest = viewOf(line);
        for (int field = 0; field < 5; ++field) {
            rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
            rest.remove_prefix(std::min(rest.find(' '), rest.size()));
        }
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
        if (!rest.starts_with('/'))
            continue;
        // The kernel writes a line break in a name as an octal escape.
        const QByteArray path = QByteArray(rest.data(), qsizetype(rest.size())).replace("\\012", "\n");
        if (!seen.contains(path)) {
            seen << path;
            paths << path;
        }
    }
    return paths;
}

std::optional<QHash<quint64, QByteArray>> parseBoundUnixSockets(const QByteArray &text)
{
    const QByteArrayList lines = text.split('\n');
    if (!lines.first().contains("Inode"))
        return std::nullopt;
    QHash<quint64, QByteArray> paths;
    for (const QByteArray &line : lines.sliced(1)) {
        if (line.isEmpty())
            continue;
        // Slot, references, protocol, flags, type, state and inode, then the path where it has one.
        const auto words = firstWords<7>(viewOf(line));
        quint64 inode = 0;
        if (!read(words[6], inode))
            return std::nullopt;
        const size_t end = size_t(words[6].data() - line.constData()) + words[6].size();
        if (end + 1 < size_t(line.size()) && line[qsizetype(end) + 1] == '/')
            paths.insert(inode, line.sliced(qsizetype(end) + 1));
    }
    return paths;
}

QList<WatchedFile> parseInotifyWatches(const QByteArray &text)
{
    QList<WatchedFile> watched;
    for (const QByteArray &line : text.split('\n')) {
        if (!line.startsWith("inotify "))
            continue;
        quint64 inode = 0;
        quint32 device = 0;
        for (const QByteArray &field : line.split(' ')) {
            if (field.startsWith("ino:"))
                read(viewOf(field).substr(4), inode, 16);
            else if (field.startsWith("sdev:"))
                read(viewOf(field).substr(5), device, 16);
        }
        if (inode != 0)
            watched.append({deviceFromKernel(device), inode});
    }
    return watched;
}

quint64 deviceFromKernel(quint32 device)
{
    // Twenty bits for the minor number, where stat's encoding splits it around the major one.
    constexpr int minorBits = 20;
    return quint64(makedev(device >> minorBits, device & ((1U << minorBits) - 1)));
}

QString parseControlGroup(const QByteArray &text)
{
    for (const QString &line : QString::fromUtf8(text).split(u'\n')) {
        if (line.startsWith(u"0::") || line.section(u':', 1, 1) == u"name=systemd")
            return line.section(u':', 2);
    }
    return {};
}

std::optional<QList<Mount>> parseMountTable(const QByteArray &text)
{
    QList<Mount> mounts;
    for (const QByteArray &line : text.split('\n')) {
        if (line.isEmpty())
            continue;
        // "36 35 98:0 /shown /at rw master:1 - ext4 /dev/sda1 rw": some optional fields, then a dash.
        const QByteArrayList fields = line.split(' ');
        const qsizetype dash = fields.indexOf("-", 6);
        Mount mount;
        unsigned major = 0;
        unsigned minor = 0;
        const std::string_view device = viewOf(fields.value(2));
        const size_t colon = device.find(':');
        if (fields.size() < 6 || dash < 6 || dash + 3 >= fields.size() || !read(viewOf(fields[0]), mount.id)
            || colon == device.npos || !read(device.substr(0, colon), major) || !read(device.substr(colon + 1), minor))
            return std::nullopt;
        mount.device = quint64(makedev(major, minor));
        mount.root = decodedPath(unescaped(fields[3]));
        mount.point = decodedPath(unescaped(fields[4]));
        if (fields[dash + 1] == "overlay")
            readOverlayOptions(fields[dash + 3], mount);
        mounts << mount;
    }
    return mounts.isEmpty() ? std::nullopt : std::optional(mounts);
}
