#include "disk/insight/PullRequestRef.h"

#include "base/Json.h"
#include "base/Literals.h"

namespace {

/// In the order of the enumeration.
const QStringList stateNames{u"OPEN"_s, u"CLOSED"_s, u"MERGED"_s};

} // namespace

std::optional<PullRequestRef::State> PullRequestRef::stateNamed(const QString &text)
{
    const qsizetype index = stateNames.indexOf(text);
    return index < 0 ? std::nullopt : std::optional(State(index));
}

QString PullRequestRef::stateWord() const
{
    return stateNames[qsizetype(state)].toLower();
}

QString PullRequestRef::label() const
{
    return u"PR #"_s + QString::number(number) + u' ' + stateWord();
}

PullRequestRef PullRequestRef::decode(JsonReader &reader)
{
    const auto state = stateNamed(reader.required<QString>(u"state"));
    if (!state)
        reader.invalidate();
    return {reader.required<qint64>(u"number"), state.value_or(State::open), reader.required<QString>(u"url")};
}

QJsonObject PullRequestRef::encode() const
{
    return {{u"number"_s, number}, {u"state"_s, stateNames[qsizetype(state)]}, {u"url"_s, url}};
}
