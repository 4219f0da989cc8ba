#include "base/Text.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <charconv>

namespace {

bool isDigit(QChar character)
{
    return character >= u'0' && character <= u'9';
}

/// Takes the leading number off `text` and gives its digits without leading zeros.
QStringView takeNumber(QStringView &text)
{
    const qsizetype length = std::ranges::find_if_not(text, isDigit) - text.begin();
    QStringView digits = text.first(length);
    text = text.sliced(length);
    while (digits.startsWith(u'0'))
        digits = digits.sliced(1);
    return digits;
}

} // namespace

int naturalCompare(QStringView left, QStringView right)
{
    QStringView a = left;
    QStringView b = right;
    while (!a.isEmpty() && !b.isEmpty()) {
        if (isDigit(a.front()) && isDigit(b.front())) {
            const QStringView first = takeNumber(a);
            const QStringView second = takeNumber(b);
            if (first.size() != second.size())
                return first.size() < second.size() ? -1 : 1;
            if (const int order = first.compare(second))
                return order;
            continue;
        }
        if (const int order = a.front().toCaseFolded().unicode() - b.front().toCaseFolded().unicode())
            return order;
        a = a.sliced(1);
        b = b.sliced(1);
    }
    if (a.isEmpty() != b.isEmpty())
        return a.isEmpty() ? -1 : 1;
    return left.compare(right);
}

QString counted(qint64 count, const QString &singular, const QString &plural)
{
    const QString noun = count == 1 ? singular : plural.isEmpty() ? singular + u's' : plural;
    return QString::number(count) + u' ' + noun;
}

QString joinedNonEmpty(QStringList parts, QStringView separator)
{
    parts.removeAll(QString());
    return parts.join(separator);
}

QString dotted(const QStringList &facts)
{
    return joinedNonEmpty(facts, u" · ");
}

QString withDecimals(double value, int decimals)
{
    // QString::number rounds an exact tie up, where printf goes to the even digit.
    char buffer[400];
    const auto end = std::to_chars(std::begin(buffer), std::end(buffer), value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buffer, end.ptr - buffer);
}

QString firstCharacters(const QString &text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, text);
    while (count > 0 && characters.toNextBoundary() >= 0)
        --count;
    return count > 0 ? text : text.left(characters.position());
}

bool isHexadecimal(QStringView text, qsizetype length)
{
    return text.size() == length && std::ranges::all_of(text, [](QChar character) {
               return QStringView(u"0123456789abcdefABCDEF").contains(character);
           });
}
