#pragma once

#include <QString>

/// How one cleanup step stands. A finished one has a sentence for the user.
struct MassActionStatus {
    enum class State { pending, running, success, failure };

    State state = State::pending;
    QString text;

    static MassActionStatus pending() { return {State::pending}; }
    static MassActionStatus running() { return {State::running}; }
    static MassActionStatus success(const QString &text) { return {State::success, text}; }
    static MassActionStatus failure(const QString &text) { return {State::failure, text}; }

    bool isSuccess() const { return state == State::success; }
    bool isFailure() const { return state == State::failure; }

    bool operator==(const MassActionStatus &) const = default;
};
