#pragma once

#include <QStringList>

#include <optional>

/// The texts by which one candidate is found, made ready for searching.
class SearchFields
{
public:
    explicit SearchFields(const QStringList &fields);

private:
    friend class PaletteQuery;

    QString m_text;
};

/// What the user typed, without case and without the blanks around it.
class PaletteQuery
{
public:
    /// The better one comes first.
    enum class Score { atStart, anywhere };

    explicit PaletteQuery(const QString &typed);

    bool isEmpty() const { return m_text.isEmpty(); }
    /// `atStart` when a field or one of its words begins with the query. An empty query is found anywhere.
    std::optional<Score> rank(const SearchFields &fields) const;

private:
    QString m_text;
    bool m_isOneWord;
};
