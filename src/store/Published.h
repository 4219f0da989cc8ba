#pragma once

#include <QObject>

#include <concepts>
#include <functional>
#include <utility>

/// An object whose state others show.
class Observable : public QObject
{
    Q_OBJECT

public:
    void markChanged();

signals:
    /// Comes from the event loop, once for any number of changes, so that nobody sees an update half made.
    void changed();

private:
    bool m_isChangeQueued = false;
};

/// A value of the store that anyone reads, as `state.leftovers()`, and only the store writes.
template<typename Value>
class Published
{
public:
    explicit Published(Observable *owner, Value value = {}) : m_owner(owner), m_value(std::move(value)) {}
    Q_DISABLE_COPY_MOVE(Published)

    /// Copy the value to keep it across an await.
    const Value &operator()() const { return m_value; }

protected:
    friend class AppState;
    friend class StoreFixture;

    void set(Value value)
    {
        if constexpr (std::equality_comparable<Value>) {
            if (value == m_value)
                return;
        }
        m_value = std::move(value);
        m_owner->markChanged();
    }

    /// Changes the value in place through `change(Value &)`.
    template<typename Change>
    void edit(Change change)
    {
        std::invoke(change, m_value);
        m_owner->markChanged();
    }

private:
    Observable *m_owner;
    Value m_value;
};

/// A published value that views write too.
template<typename Value>
class Writable : public Published<Value>
{
public:
    using Published<Value>::Published;
    using Published<Value>::edit;
    using Published<Value>::set;
};
