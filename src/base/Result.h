#pragma once

#include <QString>

#include <utility>
#include <variant>

/// Marks a value as the error of a Result.
template<typename Error>
struct Failure {
    Error error;
};

template<typename Error>
Failure(Error) -> Failure<Error>;

/// A value, or the reason why there is none. `Result<>` is for work that gives nothing back: `return {};` succeeds.
template<typename Value = std::monostate, typename Error = QString>
class [[nodiscard]] Result
{
public:
    Result()
        requires std::is_same_v<Value, std::monostate>
    = default;
    Result(Value value) : m_state(std::in_place_index<0>, std::move(value)) {}
    Result(Failure<Error> failure) : m_state(std::in_place_index<1>, std::move(failure.error)) {}

    explicit operator bool() const { return m_state.index() == 0; }
    const Value &operator*() const { return std::get<0>(m_state); }
    Value &operator*() { return std::get<0>(m_state); }
    const Value *operator->() const { return &**this; }
    Value *operator->() { return &**this; }
    const Error &error() const { return std::get<1>(m_state); }

private:
    std::variant<Value, Error> m_state;
};
