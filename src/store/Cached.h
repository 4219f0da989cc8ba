#pragma once

#include <QtGlobal>

#include <optional>

/// A derived value that is worked out again only when its key has changed.
template<typename Value, typename Key = quint64>
class Cached
{
public:
    template<typename Compute>
    const Value &get(const Key &key, Compute compute) const
    {
        if (m_key != key) {
            m_value = compute();
            m_key = key;
        }
        return m_value;
    }

private:
    mutable std::optional<Key> m_key;
    mutable Value m_value{};
};
