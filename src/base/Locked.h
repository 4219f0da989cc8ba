#pragma once

#include <mutex>
#include <utility>

/// A value that can only be reached while its lock is held.
template<typename Value>
class Locked
{
public:
    Locked() = default;
    explicit Locked(Value value) : m_value(std::move(value)) {}

    template<typename Body>
    auto with(Body &&body)
    {
        const std::scoped_lock lock(m_mutex);
        return std::forward<Body>(body)(m_value);
    }

    Value value() const
    {
        const std::scoped_lock lock(m_mutex);
        return m_value;
    }

private:
    mutable std::mutex m_mutex;
    Value m_value{};
};
