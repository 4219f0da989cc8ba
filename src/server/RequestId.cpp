#include "server/RequestId.h"

#include "base/Literals.h"

#include <QJsonArray>
#include <QJsonDocument>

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

} // namespace MCPServer
