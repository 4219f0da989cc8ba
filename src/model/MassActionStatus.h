#pragma once

#include <QHash>
#include <QList>
#include <QString>

/// How one cleanup step stands. A finished one has a sentence for the user.
struct MassActionStatus {
    enum class State { pending, running, success, failure };
    /// How much of its work a step that failed did all the same. What it did stays done, and the sentence says what.
    enum class Done { nothing, part, all };

    State state = State::pending;
    QString text;
    Done done = Done::nothing;
    /// The Trash at the top of another volume, where the step moved what it moved; empty for the home Trash.
    QString volumeTrash;
    /// The pids that a stop which failed in part asked to quit, each after its identity was checked.
    QList<int> quitPids;
    /// The stacks, by id, that a stop asked Docker to take down and that it did not, with its reason.
    QHash<QString, QString> unstoppedStacks;

    static MassActionStatus pending() { return {State::pending}; }
    static MassActionStatus running() { return {State::running}; }
    static MassActionStatus success(const QString &text) { return {State::success, text}; }
    static MassActionStatus failure(const QString &text, Done done = Done::nothing)
    {
        return {State::failure, text, done};
    }

    bool isSuccess() const { return state == State::success; }
    bool isFailure() const { return state == State::failure; }
    /// It failed without changing anything.
    bool leftAlone() const { return isFailure() && done == Done::nothing; }
    /// Its work is done, even where what belongs to it afterwards failed.
    bool isDone() const { return isSuccess() || (isFailure() && done == Done::all); }

    bool operator==(const MassActionStatus &) const = default;
};
