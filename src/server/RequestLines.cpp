#include "server/RequestLines.h"

#include <algorithm>
#include <cerrno>

#include <unistd.h>

namespace MCPServer {

namespace {

constexpr qsizetype pieceSize = 64 << 10;

bool isAsciiSpace(char byte)
{
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\v' || byte == '\f';
}

} // namespace

RequestLines::RequestLines(int descriptor, qsizetype limit) : m_descriptor(descriptor), m_limit(limit) {}

bool RequestLines::readMore()
{
    m_pending.resize(pieceSize);
    m_start = 0;
    for (;;) {
        const ssize_t count = ::read(m_descriptor, m_pending.data(), size_t(pieceSize));
        if (count >= 0 || errno != EINTR) {
            m_pending.resize(std::max<ssize_t>(count, 0));
            return count > 0;
        }
    }
}

std::optional<RequestLines::Line> RequestLines::next()
{
    Line line;
    bool hasAny = false;
    for (;;) {
        if (m_start == m_pending.size() && (m_hasEnded || !readMore())) {
            m_hasEnded = true;
            break;
        }
        hasAny = true;
        const qsizetype end = m_pending.indexOf('\n', m_start);
        const QByteArrayView piece =
            QByteArrayView(m_pending).sliced(m_start, (end < 0 ? m_pending.size() : end) - m_start);
        m_start = end < 0 ? m_pending.size() : end + 1;
        line.isBlank = line.isBlank && std::ranges::all_of(piece, isAsciiSpace);
        if (!line.isTooLong && line.bytes.size() + piece.size() > m_limit) {
            line.isTooLong = true;
            line.bytes = QByteArray();
        }
        if (!line.isTooLong)
            line.bytes += piece;
        if (end >= 0)
            break;
    }
    if (!hasAny)
        return std::nullopt;
    if (line.bytes.endsWith('\r'))
        line.bytes.chop(1);
    return line;
}

} // namespace MCPServer
