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

/// A derived value with usage figures in it. While only those change, `renew(Value &)` brings it up to date in place.
template<typename Value, typename Key = quint64>
class CachedWithFigures
{
public:
    template<typename Compute, typename Renew>
    const Value &get(const Key &key, quint64 figuresVersion, Compute compute, Renew renew) const
    {
        if (m_key != key)
            m_value = compute();
        else if (m_figuresVersion != figuresVersion)
            renew(m_value);
        m_key = key;
        m_figuresVersion = figuresVersion;
        return m_value;
    }

private:
    mutable std::optional<Key> m_key;
    mutable quint64 m_figuresVersion = 0;
    mutable Value m_value{};
};
