#include "server/RequestId.h"

#include "base/Literals.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>

namespace MCPServer {

namespace {

/// Walks a text that the parser has accepted already, so it checks nothing.
class Cursor
{
public:
    explicit Cursor(const QByteArray &text) : m_text(text) {}

    qsizetype position() const { return m_position; }
    char peek()
    {
        skipSpace();
        return m_position < m_text.size() ? m_text[m_position] : '\0';
    }
    void step() { ++m_position; }

    /// Past one string, its quotes included.
    void skipString()
    {
        for (++m_position; m_position < m_text.size() && m_text[m_position] != '"'; ++m_position) {
            if (m_text[m_position] == '\\')
                ++m_position;
        }
        ++m_position;
    }

    /// Past one value of any kind.
    void skipValue()
    {
        int depth = 0;
        do {
            const char next = peek();
            if (next == '"') {
                skipString();
            } else if (next == '{' || next == '[') {
                ++depth;
                step();
            } else if (next == '}' || next == ']') {
                --depth;
                step();
            } else if (next == ',' || next == ':') {
                step();
            } else {
                while (m_position < m_text.size() && !QByteArrayView(",]} \t\r\n").contains(m_text[m_position]))
                    ++m_position;
            }
        } while (depth > 0 && m_position < m_text.size());
    }

private:
    void skipSpace()
    {
        while (m_position < m_text.size() && QByteArrayView(" \t\r\n").contains(m_text[m_position]))
            ++m_position;
    }

    const QByteArray &m_text;
    qsizetype m_position = 0;
};

/// Whether a text that the parser accepted can stand in a reply as it is: no control character, not even a line break
/// between values, and in its strings only JSON's own escapes.
bool isFitForReply(QByteArrayView text)
{
    static constexpr QByteArrayView escapable = R"("\/bfnrt)";
    bool isInString = false;
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char byte = text[index];
        if (uchar(byte) < 0x20)
            return false;
        if (!isInString) {
            isInString = byte == '"';
            continue;
        }
        if (byte == '"') {
            isInString = false;
        } else if (byte == '\\') {
            if (++index == text.size())
                return false;
            if (text[index] == 'u') {
                const QByteArrayView digits = text.sliced(index + 1, std::min<qsizetype>(4, text.size() - index - 1));
                const auto isHex = [](char digit) {
                    return (digit >= '0' && digit <= '9') || (digit >= 'a' && digit <= 'f')
                        || (digit >= 'A' && digit <= 'F');
                };
                if (digits.size() != 4 || !std::ranges::all_of(digits, isHex))
                    return false;
                index += 4;
            } else if (!escapable.contains(text[index])) {
                return false;
            }
        }
    }
    return !isInString;
}

/// A key may spell "id" with escapes.
bool isIdKey(QByteArrayView quoted)
{
    if (quoted == "\"id\"")
        return true;
    if (!quoted.contains('\\'))
        return false;
    const QJsonArray decoded = QJsonDocument::fromJson("[" + quoted.toByteArray() + "]").array();
    return decoded.size() == 1 && decoded.first().toString() == u"id";
}

} // namespace

std::optional<QByteArray> requestIdText(const QByteArray &object)
{
    Cursor cursor(object);
    if (cursor.peek() != '{')
        return std::nullopt;
    cursor.step();
    std::optional<QByteArray> found;
    while (cursor.peek() == '"') {
        const qsizetype keyStart = cursor.position();
        cursor.skipString();
        const QByteArrayView key = QByteArrayView(object).sliced(keyStart, cursor.position() - keyStart);
        cursor.peek();
        cursor.step();
        cursor.peek();
        const qsizetype valueStart = cursor.position();
        cursor.skipValue();
        if (isIdKey(key))
            found = object.sliced(valueStart, cursor.position() - valueStart);
        if (cursor.peek() == ',')
            cursor.step();
    }
    return found;
}

QByteArray replyIdText(const QByteArray &line, const QJsonValue &id)
{
    if (const auto text = requestIdText(line); text && text->isValidUtf8() && isFitForReply(*text))
        return *text;
    const QByteArray array = QJsonDocument(QJsonArray{id}).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

} // namespace MCPServer
