#pragma once

#include <QByteArray>

#include <optional>

namespace MCPServer {

/// More than any request needs. A longer line is answered without being held whole.
constexpr qsizetype longestRequest = qsizetype(16) << 20;

/// The lines of a file descriptor, one request each, read in small pieces.
class RequestLines
{
public:
    struct Line {
        /// Without its line end, and empty when the line was too long to keep.
        QByteArray bytes;
        bool isTooLong = false;
        /// Blanks, tabs and nothing else, as far as was looked at.
        bool isBlank = true;
    };

    explicit RequestLines(int descriptor, qsizetype limit = longestRequest);

    /// The next line, or nothing at the end of the input.
    std::optional<Line> next();

private:
    /// False at the end of the input or when it cannot be read.
    bool readMore();

    int m_descriptor;
    qsizetype m_limit;
    QByteArray m_pending;
    qsizetype m_start = 0;
    bool m_hasEnded = false;
};

} // namespace MCPServer
