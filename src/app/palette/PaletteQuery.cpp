#include "app/palette/PaletteQuery.h"

#include <algorithm>

namespace {

/// Nobody can type it, so no match spans two fields.
constexpr QChar fieldSeparator = u'\0';

bool separatesWords(QChar character)
{
    return QStringView(u"/-_ .").contains(character);
}

} // namespace

SearchFields::SearchFields(const QStringList &fields) : m_text(fields.join(fieldSeparator).toLower()) {}

PaletteQuery::PaletteQuery(const QString &typed)
    : m_text(typed.trimmed().toLower()), m_isOneWord(std::ranges::none_of(m_text, separatesWords))
{
}

std::optional<PaletteQuery::Score> PaletteQuery::rank(const SearchFields &fields) const
{
    if (isEmpty())
        return Score::anywhere;
    const QString &text = fields.m_text;
    std::optional<Score> best;
    for (qsizetype at = text.indexOf(m_text); at >= 0; at = text.indexOf(m_text, at + 1)) {
        if (at == 0 || text[at - 1] == fieldSeparator || (m_isOneWord && separatesWords(text[at - 1])))
            return Score::atStart;
        best = Score::anywhere;
    }
    return best;
}
