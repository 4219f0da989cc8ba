#pragma once

#include <QJsonObject>

#include <optional>

class JsonReader;

struct PullRequestRef {
    enum class State { open, closed, merged };

    qint64 number = 0;
    State state = State::open;
    QString url;

    /// "OPEN", "CLOSED" or "MERGED", as GitHub and our files write it.
    static std::optional<State> stateNamed(const QString &text);
    /// "open", "closed" or "merged".
    QString stateWord() const;
    /// "PR #12 merged".
    QString label() const;

    static PullRequestRef decode(JsonReader &reader);
    QJsonObject encode() const;

    bool operator==(const PullRequestRef &) const = default;
};
